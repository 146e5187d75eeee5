#pragma once

#include "model/Device.h"

#include <QLocale>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <utility>
#include <vector>

// Registers and devices made in code for the register logic tests.

StatementPtr MakeExpression(const QString& text);

VisualFormatting MakeFormatting(const QString& targetType,
                                ComplexRepresentationPtr representation = nullptr,
                                const QString& prefix = {}, const QString& suffix = {});

ComplexRepresentationPtr MakeEnumeration(std::vector<std::pair<QString, QString>> associations);

RegisterPtr MakePhysical(const QString& uniqueIdentifier, std::uint16_t address = 0,
                         VisualFormatting formatting = MakeFormatting(QStringLiteral("int")));

RegisterPtr MakeVirtual(const QString& uniqueIdentifier, const QStringList& components,
                        VisualFormatting formatting = MakeFormatting(QStringLiteral("int")));

// Makes a device with these registers current (which also clears the value cache).
void MakeCurrent(std::vector<RegisterPtr> registers);

// Sets the default locale for the lifetime of the object, then back to the C locale.
class DefaultLocale {
public:
    explicit DefaultLocale(const QLocale& locale) { QLocale::setDefault(locale); }
    ~DefaultLocale() { QLocale::setDefault(QLocale::c()); }
    DefaultLocale(const DefaultLocale&) = delete;
    DefaultLocale& operator=(const DefaultLocale&) = delete;
};
