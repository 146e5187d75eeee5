/*
 * Sets up the fixture state shared by the screen-decision tests and undoes it afterwards. SetUp
 * fixes the number format to the C locale, loads the strings before choosing English, then makes
 * the sample description current. TearDown puts the former default locale back.
 */
#include "SampleDescriptionTest.h"

#include "descriptions/CDeviceDescriptionController.h"
#include "services/ApplicationFolders.h"
#include "services/CConfigurationController.h"
#include "services/CTranslationController.h"

namespace {

constexpr std::int32_t kEnglish = 1;

} // namespace

void SampleDescriptionTest::SetUp() {
    QLocale::setDefault(QLocale::c());
    CTranslationController::LoadLanguagesFrom(ProgramFolder() + QStringLiteral("/strings"));
    CConfigurationController::SetLanguage(kEnglish);
    UseDescription("descriptors/nx48-indicator.zdd");
}

void SampleDescriptionTest::TearDown() {
    // locale_ is default-constructed with the fixture, before SetUp runs, so it holds the default
    // locale that SetUp replaced.
    QLocale::setDefault(locale_);
}

Device SampleDescriptionTest::Current() {
    return CConfigurationController::GetCurrentDevice();
}

void SampleDescriptionTest::UseDescription(const char* path) {
    CConfigurationController::SetCurrentDevice(
        CDeviceDescriptionController::ReadDeviceDescription(QString::fromLatin1(path)));
}
