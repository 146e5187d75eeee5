// What the configuration screen computes to show one screen of 50 registers (the shown value,
// the three access rules and the pick list of each), on descriptions of 100 and of 2,000
// registers. The screen's registers are spread over the whole register list, and every register
// has a cached value, so the figures show how the cost grows with the size of the description.
#include "logic/RegisterRules.h"
#include "logic/RegisterValueCache.h"
#include "logic/ValueRepresentation.h"
#include "services/CConfigurationController.h"

#include <QString>
#include <QStringList>

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace {

constexpr int kScreenRegisters = 50;

StatementPtr Text(const QString& text) {
    return std::make_shared<const Expression>(text);
}

ComplexRepresentationPtr Enumeration(const QStringList& texts) {
    std::vector<AssociationPtr> associations;
    for (qsizetype i = 0; i < texts.size(); ++i) {
        associations.push_back(
            std::make_shared<const Association>(Association{QString::number(i), texts[i]}));
    }
    return std::make_shared<const ::Enumeration>(std::move(associations));
}

QString Identifier(int index) {
    return QStringLiteral("HR_P%1").arg(index, 4, 10, QLatin1Char('0'));
}

// A register of one of five kinds that occur in real descriptions: a measured value scaled by the
// decimal-point register, a switch, a code shown in hexadecimal, a value with a formula, a BCD
// date part. Its rules read the mode and unit registers, as real rules do.
RegisterPtr MakeRegister(int index) {
    Constraints constraints;
    constraints.Access.Writable = Text(QStringLiteral("HR_MODE<>2"));
    constraints.Access.Displayable = std::make_shared<const IfConditional>(
        Expression(QStringLiteral("HR_UNIT=1")), Text(QStringLiteral("VALUE>-1000")),
        Text(QStringLiteral("TRUE")));
    constraints.Access.Dynamic = Text(QStringLiteral("false"));
    constraints.Range.LowerLimit = Text(QStringLiteral("VALUE>=-1999*10^HR_DPPO"));
    constraints.Range.UpperLimit = Text(QStringLiteral("VALUE<=9999*10^HR_DPPO"));

    VisualFormatting formatting;
    formatting.TypeConversion = {QStringLiteral("int"), QStringLiteral("int")};
    switch (index % 5) {
    case 0:
        formatting.ComplexRepresentation =
            std::make_shared<const DecimalFormatting>(QStringLiteral("HR_DPPO"));
        formatting.AffixAppend.Suffix = QStringLiteral(" °C");
        break;
    case 1:
        formatting.ComplexRepresentation =
            Enumeration({QStringLiteral("Desligado"), QStringLiteral("Ligado")});
        break;
    case 2:
        formatting.TypeConversion.TargetType = QStringLiteral("hexa");
        formatting.AffixAppend.Prefix = QStringLiteral("0x");
        break;
    case 3:
        formatting.ValueTransformation = {Text(QStringLiteral("VALUE*10")),
                                          Text(QStringLiteral("VALUE/10"))};
        break;
    default:
        formatting.TypeConversion.TargetType = QStringLiteral("BCD");
        break;
    }
    return std::make_shared<const PhysicalRegister>(
        Register({}, constraints, formatting),
        std::make_shared<const PhysicalInformation>(
            RegisterInformation(Identifier(index), QStringLiteral("P"), {}, {}),
            static_cast<std::uint16_t>(index)));
}

RegisterPtr MakeSetting(const QString& identifier, std::uint16_t address,
                        const QStringList& texts) {
    VisualFormatting formatting;
    formatting.TypeConversion = {QStringLiteral("int"), QStringLiteral("int")};
    formatting.ComplexRepresentation = Enumeration(texts);
    return std::make_shared<const PhysicalRegister>(
        Register({}, {}, formatting),
        std::make_shared<const PhysicalInformation>(
            RegisterInformation(identifier, identifier, {}, {}), address));
}

// Makes a description of `count` registers current, caches a value for each, and gives the
// screen's registers: every (count / 50)-th, so that they cover the whole list.
QStringList MakeScreen(int count) {
    const int settings = 3;
    std::vector<RegisterPtr> registers;
    for (int i = 0; i < count - settings; ++i) {
        registers.push_back(MakeRegister(i));
    }
    registers.push_back(
        MakeSetting(QStringLiteral("HR_MODE"), 60000,
                    {QStringLiteral("Auto"), QStringLiteral("Manual"), QStringLiteral("Off")}));
    registers.push_back(MakeSetting(QStringLiteral("HR_UNIT"), 60001,
                                    {QStringLiteral("°C"), QStringLiteral("°F")}));
    registers.push_back(
        MakeSetting(QStringLiteral("HR_DPPO"), 60002,
                    {QStringLiteral("0"), QStringLiteral("0.0"), QStringLiteral("0.00")}));
    Device device;
    device.Identification.DeviceIdentifier = 1;
    device.Registers.RegisterList = std::make_shared<const RegisterList>(std::move(registers));
    CConfigurationController::SetCurrentDevice(device);

    for (int i = 0; i < count - settings; ++i) {
        CRegistersLogicController::StoreRegisterValue(Identifier(i), i % 5 == 4 ? 0x1234 : i);
    }
    CRegistersLogicController::StoreRegisterValue(QStringLiteral("HR_MODE"), 0);
    CRegistersLogicController::StoreRegisterValue(QStringLiteral("HR_UNIT"), 1);
    CRegistersLogicController::StoreRegisterValue(QStringLiteral("HR_DPPO"), 1);

    QStringList screen;
    const int step = (count - settings) / kScreenRegisters;
    for (int i = 0; i < kScreenRegisters; ++i) {
        screen << Identifier(i * step);
    }
    // Screens show the settings too.
    screen.back() = QStringLiteral("HR_DPPO");
    return screen;
}

void ShowScreen(benchmark::State& state) {
    const QStringList screen = MakeScreen(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        for (const QString& uniqueIdentifier : screen) {
            benchmark::DoNotOptimize(CRegistersLogicController::GetDisplayValue(uniqueIdentifier));
            benchmark::DoNotOptimize(CRegistersLogicController::IsWritable(uniqueIdentifier));
            benchmark::DoNotOptimize(CRegistersLogicController::IsDisplayable(uniqueIdentifier));
            benchmark::DoNotOptimize(CRegistersLogicController::IsDynamic(uniqueIdentifier));
            benchmark::DoNotOptimize(
                CRegistersLogicController::GetEnumerationTexts(uniqueIdentifier));
        }
    }
    state.counters["registers_shown"] = kScreenRegisters;
}

} // namespace

BENCHMARK(ShowScreen)->Arg(100)->Arg(2000)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
