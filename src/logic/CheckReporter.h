#pragma once

#include "descriptions/PositionedXml.h"
#include "logic/CheckFinding.h"

#include <pugixml.hpp>

// Where the checks of one file put their findings, each at the place of its element.
class CheckReporter {
public:
    CheckReporter(const PositionedXml& xml, QString file, CheckFindings& findings)
        : xml_(xml)
        , file_(std::move(file))
        , findings_(findings) {}

    void Add(const pugi::xml_node& node, CheckSeverity severity, const QString& code,
             const QString& message) const {
        const TextPosition position = xml_.PositionOf(node);
        findings_.push_back({file_, position.Line, position.Column, severity, code, message});
    }
    void Error(const pugi::xml_node& node, const QString& code, const QString& message) const {
        Add(node, CheckSeverity::Error, code, message);
    }
    void Warning(const pugi::xml_node& node, const QString& code, const QString& message) const {
        Add(node, CheckSeverity::Warning, code, message);
    }

private:
    const PositionedXml& xml_;
    QString file_;
    CheckFindings& findings_;
};

// The text directly inside an element, as a reader takes it.
inline QString XmlText(const pugi::xml_node& node) {
    QString text;
    for (const pugi::xml_node& child : node.children()) {
        if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) {
            text += QString::fromUtf8(child.value());
        }
    }
    return text;
}

// Calls `visit` for every element below `top` in document order. Without recursion: a file
// nested deeply enough would otherwise run the checker off the end of its stack.
template <typename Visit>
void ForEachElementBelow(const pugi::xml_node& top, Visit visit) {
    pugi::xml_node node = top.first_child();
    while (node && node != top) {
        if (node.type() == pugi::node_element) {
            visit(node);
        }
        if (node.first_child()) {
            node = node.first_child();
            continue;
        }
        while (node && node != top && !node.next_sibling()) {
            node = node.parent();
        }
        if (node && node != top) {
            node = node.next_sibling();
        }
    }
}
