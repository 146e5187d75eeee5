/*
 * Helpers for the controller tests that build devices with extra physical registers, install
 * generated texts and line settings in the global controllers, and capture log output.
 * UseNumberedTexts and UseLine change process-wide state, so tests call them before the code under
 * test runs.
 */
#include "ControllerTestSupport.h"

#include "TestDevice.h"

#include "services/CConfigurationController.h"
#include "services/CLogController.h"
#include "services/CTranslationController.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Texts 1 to 352 are written; the check on text 92 needs at least 92.
constexpr int kTextCount = 352;
constexpr std::int32_t kLanguage = 1;

} // namespace

Device WithPhysicalRegister(const Device& device, const QString& uniqueIdentifier,
                            std::uint16_t address) {
    // Copies the list out of the shared const pointer, so the passed device keeps its registers
    // unchanged.
    RegisterList registers = *device.Registers.RegisterList;
    registers.push_back(std::make_shared<const PhysicalRegister>(
        Register(), std::make_shared<const PhysicalInformation>(
                        RegisterInformation(uniqueIdentifier, uniqueIdentifier, {}, {}), address)));
    Device result = device;
    result.Registers.RegisterList = std::make_shared<const RegisterList>(std::move(registers));
    return result;
}

Device ControllerTestDevice() {
    return WithPhysicalRegister(MakeTestDevice(), QStringLiteral("HR_PASC"), 31);
}

void UseNumberedTexts() {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QByteArray xml = "<?xml version=\"1.0\"?>\n<Strings language=\"1\">\n";
    for (int number = 1; number <= kTextCount; ++number) {
        xml += "<t>#" + QByteArray::number(number) + "</t>\n";
    }
    xml += "</Strings>\n";
    QFile file(folder.filePath(QStringLiteral("numbers.zsl")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(xml);
    // Closing flushes the bytes before the controller reads the folder, which is deleted when this
    // function returns.
    file.close();
    CTranslationController::LoadLanguagesFrom(folder.path());
    CConfigurationController::SetLanguage(kLanguage);
    ASSERT_EQ(CTranslationController::GetText(92), QStringLiteral("#92"));
}

void UseLine(const QString& port, int address, int timeoutMs) {
    CommunicationSettings settings;
    settings.Port = port;
    settings.BaudRate = 7;
    settings.DataBits = 3;
    settings.Parity = 2;
    settings.StopBits = 0;
    settings.Timeout = timeoutMs;
    settings.Address = address;
    CConfigurationController::SetCommunicationSettings(settings);
}

LogRecorder::LogRecorder() {
    CConfigurationController::SetLogEnabled(true);
    CLogController::SetLogSink([this](const QString& line) {
        const qsizetype text = line.indexOf(QStringLiteral(" - "));
        // A line without " - " is stored as "-"; otherwise the text after it is kept without its
        // last character, so "t - abc." becomes "abc".
        lines_ << (text < 0 ? QStringLiteral("-") : line.mid(text + 3).chopped(1));
    });
}

LogRecorder::~LogRecorder() {
    // After destruction the sink would write into a destroyed lines_ through the captured this.
    CLogController::SetLogSink({});
}
