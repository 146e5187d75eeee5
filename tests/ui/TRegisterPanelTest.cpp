/*
 * Checks the text the register panel shows for one register's description. SetUp loads the
 * languages, makes a device description current, stores register values in the cache and picks
 * English with United States number formats. Each test renders a register through Shown and
 * searches the plain text. The rule link is clicked by emitting the browser's anchorClicked
 * signal, and the panel's Rule() state carries over from one register to the next. TearDown puts
 * the process-wide default locale back to C.
 */
#include "ui/TRegisterPanel.h"
#include "descriptions/CDeviceDescriptionController.h"
#include "logic/RegisterValueCache.h"
#include "services/CConfigurationController.h"
#include "services/CTranslationController.h"
#include "services/TextNumbers.h"

#include <QLocale>
#include <QTextBrowser>
#include <QUrl>

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

// The description part of the register panel: the permitted values in the register's own units,
// with the rule behind a link for whoever wants it.

namespace {

using CRegistersLogicController::NoValue;
using CRegistersLogicController::StoreRegisterValue;
using CTranslationController::GetText;

// Each test gets a new fixture, so a rule opened in one test never starts opened in another.
class RegisterDescription : public testing::Test {
protected:
    void SetUp() override {
        CTranslationController::LoadLanguages();
        // The registers that Shown looks up, with their limits and rules, come from this
        // description.
        CConfigurationController::SetCurrentDevice(
            CDeviceDescriptionController::ReadDeviceDescription(
                QStringLiteral("descriptors/nx48-indicator.zdd")));
        // A type K thermocouple in °C with one decimal.
        for (const auto& [name, value] :
             std::vector<std::pair<const char*, std::int64_t>>{{"HR_INTY", 1},
                                                               {"HR_DPPO", 1},
                                                               {"HR_UNIT", 0},
                                                               {"HR_FILT", 10},
                                                               {"HR_SPA1", 2200}}) {
            // The values pass through the register cache, where the panel reads them. The
            // setpoint's rule names HR_INTY, so clearing HR_INTY in the last test leaves the
            // setpoint's range unknown.
            StoreRegisterValue(QString::fromLatin1(name), value);
        }
        // Use sets the language for the words and the default locale for the decimal separator,
        // and tests change both together.
        Use(1, QLocale(QLocale::English, QLocale::UnitedStates));
    }
    void TearDown() override { QLocale::setDefault(QLocale::c()); }

    static void Use(std::int32_t language, const QLocale& locale) {
        CConfigurationController::SetLanguage(language);
        QLocale::setDefault(locale);
    }

    // Returns plain text, so the link's anchor never appears and only its visible words can be
    // searched.
    std::string Shown(const char* uniqueIdentifier) {
        panel_.ShowRegisterDescription(QString::fromLatin1(uniqueIdentifier));
        return panel_.EditDescription->toPlainText().toStdString();
    }

    // Clicks the description's link as the user would: the browser reports the anchor.
    void ClickRuleLink() {
        // The link can only be clicked if the description widget is a QTextBrowser; the ASSERT
        // ends this helper early otherwise.
        auto* browser = qobject_cast<QTextBrowser*>(panel_.EditDescription);
        ASSERT_NE(browser, nullptr);
        ASSERT_TRUE(browser->toHtml().contains(QStringLiteral("href=\"rule\"")))
            << "the link is there to be clicked";
        // The anchor "rule" is the same href checked above.
        emit browser->anchorClicked(QUrl(QStringLiteral("rule")));
    }

    TRegisterPanel panel_{TRegisterPanel::Options{}};
};

// The rule's raw limits 0 and 200 (see the next test) appear as 0.0 and 20.0 s: one decimal place
// and the register's unit.
TEST_F(RegisterDescription, ShowsThePermittedValuesInTheRegistersUnitsAndHidesTheRule) {
    const std::string filter = Shown("HR_FILT");
    EXPECT_NE(filter.find("Permitted values: 0.0 to 20.0 s\n"), std::string::npos) << filter;
    EXPECT_NE(filter.find("\u25b8 Show the rule"), std::string::npos) << filter;
    // With no VALUE anywhere in the text, the rule is hidden by default.
    EXPECT_EQ(filter.find("VALUE"), std::string::npos) << filter;

    const std::string setpoint = Shown("HR_SPA1");
    EXPECT_NE(setpoint.find("Permitted values: -150.0 to 1370.0\n"), std::string::npos) << setpoint;
    EXPECT_EQ(setpoint.find("SWITCH"), std::string::npos) << setpoint;
}

TEST_F(RegisterDescription, TheLinkShowsTheRuleForThisRegisterAndTheNextUntilClickedAgain) {
    Shown("HR_FILT");
    ClickRuleLink();
    // Opening the rule is a state of the panel, not of one register.
    EXPECT_EQ(panel_.Rule(), ScreenLoading::RuleDisclosure::Shown);
    const std::string filter = panel_.EditDescription->toPlainText().toStdString();
    EXPECT_NE(filter.find("\u25be Hide the rule"), std::string::npos) << filter;
    EXPECT_NE(filter.find("Lower limit: VALUE>=0"), std::string::npos) << filter;
    EXPECT_NE(filter.find("Upper limit: VALUE<=200"), std::string::npos) << filter;
    EXPECT_NE(filter.find("Permitted values: 0.0 to 20.0 s"), std::string::npos)
        << "the values stay above the rule";

    // The rule stays open after switching to the setpoint, so its SWITCH on HR_INTY shows without
    // another click.
    EXPECT_NE(Shown("HR_SPA1").find("SWITCH HR_INTY"), std::string::npos);

    // A second click hides the rule again for the register being shown.
    ClickRuleLink();
    EXPECT_EQ(panel_.Rule(), ScreenLoading::RuleDisclosure::Hidden);
    EXPECT_EQ(panel_.EditDescription->toPlainText().indexOf(QStringLiteral("SWITCH")), -1);
}

TEST_F(RegisterDescription, FollowsTheLanguageAndTheRegionalSeparator) {
    // Language 0 gives the Portuguese words, and the Brazilian locale turns 0.0 into 0,0.
    Use(0, QLocale(QLocale::Portuguese, QLocale::Brazil));
    const std::string filter = Shown("HR_FILT");
    EXPECT_NE(filter.find("Valores permitidos: 0,0 a 20,0 s\n"), std::string::npos) << filter;
    EXPECT_NE(filter.find("Mostrar a regra"), std::string::npos) << filter;
}

TEST_F(RegisterDescription, SaysPlainlyWhenTheValuesCannotBeStated) {
    // With HR_INTY holding no value, the setpoint's limits cannot be worked out.
    StoreRegisterValue(QStringLiteral("HR_INTY"), NoValue);
    const QString setpoint = QString::fromStdString(Shown("HR_SPA1"));
    EXPECT_TRUE(setpoint.contains(GetText(TextNumber::RangeValuesUnknown)))
        << setpoint.toStdString();
    EXPECT_FALSE(setpoint.contains(QStringLiteral(" to "))) << "no range is made up";

    // IR_PV cannot be written, so it has neither a range nor a rule link.
    const std::string measured = Shown("IR_PV");
    EXPECT_EQ(measured.find("Permitted values"), std::string::npos)
        << "a register that cannot be written has no values to permit";
    EXPECT_EQ(measured.find("Show the rule"), std::string::npos);
}

} // namespace
