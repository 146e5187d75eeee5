#pragma once

#include "Statements.h"

#include <QString>

#include <memory>
#include <vector>

// How a raw register value becomes the text a user sees, and back.

struct TypeConversion {
    QString SourceType;
    QString TargetType;
};

struct ValueTransformation {
    StatementPtr TransformationFormulae = MakePlainStatement();
    StatementPtr ReverseFormulae = MakePlainStatement();
};

// A plain `ComplexRepresentation` means the value is shown without a table or scaling.
class ComplexRepresentation {
public:
    ComplexRepresentation() = default;
    ComplexRepresentation(const ComplexRepresentation&) = default;
    ComplexRepresentation& operator=(const ComplexRepresentation&) = default;
    virtual ~ComplexRepresentation() = default;
};

using ComplexRepresentationPtr = std::shared_ptr<const ComplexRepresentation>;

struct Association {
    QString Value;
    QString Representation;
};

using AssociationPtr = std::shared_ptr<const Association>;

class Enumeration : public ComplexRepresentation {
public:
    Enumeration() = default;
    explicit Enumeration(std::vector<AssociationPtr> associations)
        : Associations(std::move(associations)) {}

    std::vector<AssociationPtr> Associations;
};

class DecimalFormatting : public ComplexRepresentation {
public:
    DecimalFormatting() = default;
    explicit DecimalFormatting(QString exponent)
        : Exponent(std::move(exponent)) {}

    QString Exponent; // empty when the description gives none
};

struct AffixAppend {
    QString Prefix;
    QString Suffix;
};

struct VisualFormatting {
    ::TypeConversion TypeConversion;
    ::ValueTransformation ValueTransformation;
    ComplexRepresentationPtr ComplexRepresentation =
        std::make_shared<const ::ComplexRepresentation>();
    ::AffixAppend AffixAppend;
};
