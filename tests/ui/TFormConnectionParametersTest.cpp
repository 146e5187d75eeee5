/*
 * Tests the connection parameters dialog and the free functions it uses. FirstMissingChoice
 * returns the number of the text naming the first missing or out-of-range choice, checked in a
 * fixed order, or 0 when the choice is complete; DataBitsItem maps a stored data-bits value to a
 * list row. The ConnectionDialog fixture makes a temporary file under /tmp that the dialog offers
 * as an existing port, and stores known communication settings. The dialog tests then check what
 * the dialog shows, what OK refuses with a scripted warning, what an accepted dialog stores, and
 * that Cancel stores nothing.
 */
#include "ui/TFormConnectionParameters.h"
#include "PromptScript.h"
#include "services/CConfigurationController.h"
#include "services/CTranslationController.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryFile>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <vector>

namespace {

using namespace PromptService;
using CTranslationController::GetText;
using CTranslationController::GetTextInLanguage;

// A choice that FirstMissingChoice accepts, as the last check of the next test shows; the tests
// start from it and unset or change fields.
ConnectionChoice CompleteChoice() {
    ConnectionChoice choice;
    choice.Port = QStringLiteral("COM3");
    choice.BaudRate = 7;
    choice.DataBits = 0;
    choice.Parity = 2;
    choice.StopBits = 0;
    choice.Address = 1;
    choice.Timeout = 300;
    return choice;
}

// With every choice from the k-th on missing, the k-th is the one reported: the checks go in
// the order of texts 72 to 78.
TEST(ConnectionChoiceCheck, ReportsTheFirstMissingChoiceInOrder) {
    // One unsetting step per choice, in the order of texts 72 to 78: port, baud rate, data bits,
    // parity, stop bits, address, timeout.
    const std::vector<std::function<void(ConnectionChoice&)>> unset{
        [](ConnectionChoice& c) { c.Port.clear(); },  [](ConnectionChoice& c) { c.BaudRate = -1; },
        [](ConnectionChoice& c) { c.DataBits = -1; }, [](ConnectionChoice& c) { c.Parity = -1; },
        [](ConnectionChoice& c) { c.StopBits = -1; }, [](ConnectionChoice& c) { c.Address = 0; },
        [](ConnectionChoice& c) { c.Timeout = -1; },
    };
    // For first = 3, parity, stop bits, address and timeout are unset, and 75 must be reported
    // although later choices are missing too.
    for (std::size_t first = 0; first < unset.size(); ++first) {
        ConnectionChoice choice = CompleteChoice();
        for (std::size_t k = first; k < unset.size(); ++k) {
            unset[k](choice);
        }
        EXPECT_EQ(FirstMissingChoice(choice), 72 + static_cast<int>(first)) << first;
    }
    EXPECT_EQ(FirstMissingChoice(CompleteChoice()), 0);
}

TEST(ConnectionChoiceCheck, AddressAndTimeoutLimits) {
    struct Row {
        int address;
        int timeout;
        int text;
    };
    // Addresses 1 to 255 pass and 0, 256 or -1 give 77; a timeout of 0 passes but -5 gives 78;
    // with both wrong, as in {0, -1}, the address's 77 comes first.
    for (const Row& row : std::vector<Row>{
             {1, 0, 0}, {255, 0, 0}, {256, 0, 77}, {-1, 0, 77}, {1, -5, 78}, {0, -1, 77}}) {
        ConnectionChoice choice = CompleteChoice();
        choice.Address = row.address;
        choice.Timeout = row.timeout;
        EXPECT_EQ(FirstMissingChoice(choice), row.text) << row.address << " " << row.timeout;
    }
}

class ConnectionDialog : public testing::Test {
protected:
    // The language is set first, since the captions and warnings are compared with GetText in
    // language 1.
    void SetUp() override {
        CTranslationController::LoadLanguages();
        CConfigurationController::SetLanguage(1);
        // A port that is not a system port is offered when it exists, as a pseudo-terminal is.
        // The settings keep 19 characters of a port name.
        ASSERT_TRUE(port_.open());
        // What the settings hold without a settings file.
        CommunicationSettings settings;
        // The temporary file's path is the stored port; /tmp/tty plus six replaced characters is
        // 14 characters, within the 19 kept.
        settings.Port = Port();
        settings.BaudRate = 7;
        // The checks show DataBits 3 as eight bits; StopBits 1 has no row in its list, so that
        // list opens with nothing chosen.
        settings.DataBits = 3;
        settings.Parity = 2;
        settings.StopBits = 1;
        settings.Timeout = 300;
        // Address 17 is stored here, yet the accepted dialog stores address 1.
        settings.Address = 17;
        CConfigurationController::SetCommunicationSettings(settings);
    }

    QString Port() const { return port_.fileName(); }

    // QTemporaryFile replaces the X's when opened and removes the file when the fixture is
    // destroyed.
    QTemporaryFile port_{QStringLiteral("/tmp/ttyXXXXXX")};
};

TEST_F(ConnectionDialog, ShowsTheSettingsAndLeavesListsEmptyForIndexesTheyLack) {
    TFormConnectionParameters dialog;
    EXPECT_EQ(dialog.ComboPort->currentText(), Port());
    EXPECT_EQ(dialog.ComboSecondBits->currentText(), QStringLiteral("115200"));
    EXPECT_EQ(dialog.ComboDataBits->currentText(), QStringLiteral("8")) << "stored as 8 - 5";
    EXPECT_EQ(dialog.ComboParity->currentText(), GetText(32));
    // No row for stored stop bits 1, so the list has no current item.
    EXPECT_EQ(dialog.ComboStopBits->currentIndex(), -1);
    EXPECT_EQ(dialog.EditTimeout->text(), QStringLiteral("300"));
}

// The defaults leave the stop bits unchosen (two, which the list does not offer): OK names them
// until they are chosen, and the accepted dialog stores eight data bits as 3, one stop bit, and
// address 1.
TEST_F(ConnectionDialog, OkNamesWhatIsMissingUntilTheChoiceIsComplete) {
    TFormConnectionParameters dialog;
    dialog.show();
    PromptScript script;
    // Two warnings are expected, each answered OK.
    script.Answer(Accepted).Answer(Accepted);
    // First OK: the data bits are set, so the missing stop bits are named with text 76.
    dialog.ButtonOk->click();
    // Clearing the data bits makes them the first missing choice, text 74, on the second OK.
    dialog.ComboDataBits->setCurrentIndex(-1);
    dialog.ButtonOk->click();
    dialog.ComboDataBits->setCurrentIndex(0);
    ASSERT_EQ(script.Asked().size(), 2u);
    EXPECT_EQ(script.Asked()[0].Text, GetText(76));
    EXPECT_EQ(script.Asked()[0].Icon, MessageIcon::Warning);
    EXPECT_EQ(script.Asked()[1].Text, GetText(74));
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(CConfigurationController::GetCommunicationSettings().StopBits, 1) << "not stored";

    dialog.ComboStopBits->setCurrentIndex(0);
    // Baud row 3 is stored as 3 and parity row 0 as 0; a timeout of 0 is accepted.
    dialog.ComboSecondBits->setCurrentIndex(3);
    dialog.ComboParity->setCurrentIndex(0);
    dialog.EditTimeout->setText(QStringLiteral("0"));
    dialog.ButtonOk->click();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    CommunicationSettings expected;
    expected.Port = Port();
    expected.BaudRate = 3;
    expected.DataBits = 3;
    expected.Parity = 0;
    expected.StopBits = 0;
    expected.Timeout = 0;
    expected.Address = 1;
    EXPECT_EQ(CConfigurationController::GetCommunicationSettings(), expected);
}

struct RefusalRow {
    const char* name;
    std::function<void(TFormConnectionParameters&)> change;
    int text;
};

void PrintTo(const RefusalRow& row, std::ostream* out) {
    *out << row.name;
}

class ConnectionRefusal : public ConnectionDialog,
                          public testing::WithParamInterface<RefusalRow> {};

TEST_P(ConnectionRefusal, KeepsTheDialogOpenAndStoresNothing) {
    const RefusalRow& row = GetParam();
    const CommunicationSettings before = CConfigurationController::GetCommunicationSettings();
    TFormConnectionParameters dialog;
    dialog.show();
    // The stop bits have no row by default; data bits and stop bits are set so each row starts
    // from a complete choice and only its change is missing.
    dialog.ComboDataBits->setCurrentIndex(0);
    dialog.ComboStopBits->setCurrentIndex(0);
    row.change(dialog);
    PromptScript script;
    script.Answer(Accepted);
    dialog.ButtonOk->click();
    ASSERT_EQ(script.Asked().size(), 1u);
    EXPECT_EQ(script.Asked().front().Text, GetText(row.text));
    EXPECT_TRUE(dialog.isVisible());
    // Nothing stored: the settings equal those read before the dialog opened.
    EXPECT_EQ(CConfigurationController::GetCommunicationSettings(), before);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ConnectionRefusal,
    testing::Values(
        // No port found at all; the other lists are empty too, but the port comes first.
        RefusalRow{"NoPortListed",
                   [](TFormConnectionParameters& d) {
                       d.ComboPort->clear();
                       d.ComboSecondBits->setCurrentIndex(-1);
                   },
                   72},
        RefusalRow{"NoBaudRate",
                   [](TFormConnectionParameters& d) {
                       // Two choices removed; the baud rate, checked first, is named.
                       d.ComboSecondBits->setCurrentIndex(-1);
                       d.ComboParity->setCurrentIndex(-1);
                   },
                   73},
        RefusalRow{"NoParity",
                   [](TFormConnectionParameters& d) {
                       // Parity comes before the timeout, so 75 is named.
                       d.ComboParity->setCurrentIndex(-1);
                       d.EditTimeout->clear();
                   },
                   75},
        RefusalRow{"EmptyTimeout", [](TFormConnectionParameters& d) { d.EditTimeout->clear(); },
                   78},
        RefusalRow{"TimeoutTooLarge",
                   [](TFormConnectionParameters& d) {
                       // A timeout this large is refused with the same text as an empty one.
                       d.EditTimeout->setText(QStringLiteral("9999999999"));
                   },
                   78}),
    [](const testing::TestParamInfo<RefusalRow>& row) { return std::string(row.param.name); });

// Eight data bits are stored as 3; an accepted dialog opens again as it was left, so that OK
// stores it again unchanged, without asking for anything.
TEST_F(ConnectionDialog, ReopensAsItWasAccepted) {
    {
        TFormConnectionParameters dialog;
        dialog.show();
        // Choosing the stop bits is enough for OK to accept the stored settings.
        dialog.ComboStopBits->setCurrentIndex(0);
        dialog.ButtonOk->click();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
    }
    const CommunicationSettings accepted = CConfigurationController::GetCommunicationSettings();
    EXPECT_EQ(accepted.DataBits, 3);
    TFormConnectionParameters again;
    again.show();
    EXPECT_EQ(again.ComboDataBits->currentText(), QStringLiteral("8"));
    // Stored stop bits 0 reopen as the row "1".
    EXPECT_EQ(again.ComboStopBits->currentText(), QStringLiteral("1"));
    again.ButtonOk->click();
    EXPECT_EQ(again.result(), QDialog::Accepted);
    // OK on the reopened dialog stores the same settings again.
    EXPECT_EQ(CConfigurationController::GetCommunicationSettings(), accepted);
}

TEST(DataBitsList, ShowsEightBitsOnly) {
    // Only stored 3 has a row, row 0; every other value tried, in range or not, gives -1.
    EXPECT_EQ(DataBitsItem(3), 0);
    for (const int stored : {-1, 0, 2, 4, 8}) {
        EXPECT_EQ(DataBitsItem(stored), -1) << stored;
    }
}

// The port field takes a typed name: a pseudo-terminal, a link, a name of /dev/serial/by-id.
// One that exists is stored as typed; one that does not is stored only when the user says so.
TEST_F(ConnectionDialog, TypedPortsAreStoredAndMissingOnesAskFirst) {
    struct Row {
        const char* Name;
        QString Typed;
        bool Exists;
        int Answer; // to the question about a missing port
    };
    const QString missing = QStringLiteral("/dev/serial/by-id/usb-Trevik_Converter_42-if00");
    for (const Row& row : std::vector<Row>{{"existing", Port(), true, Accepted},
                                           {"missing, kept", missing, false, Accepted},
                                           {"missing, corrected", missing, false, Refused}}) {
        // Each row starts from stored port COM3 and stop bits 0, so only the port decides whether
        // OK stores.
        CommunicationSettings settings = CConfigurationController::GetCommunicationSettings();
        settings.Port = QStringLiteral("COM3");
        settings.StopBits = 0;
        CConfigurationController::SetCommunicationSettings(settings);
        TFormConnectionParameters dialog;
        dialog.show();
        // The spaces around the name are trimmed: the check expects the name exactly as in the
        // row.
        dialog.ComboPort->setEditText(QStringLiteral("  ") + row.Typed + QStringLiteral(" "));
        PromptScript script;
        if (!row.Exists) {
            script.Answer(row.Answer);
        }
        dialog.ButtonOk->click();
        // Stored when the port exists or the user answers yes, and the dialog then closes;
        // otherwise it stays open and COM3 is kept.
        const bool stored = row.Exists || row.Answer == Accepted;
        EXPECT_EQ(CConfigurationController::GetCommunicationSettings().Port,
                  stored ? row.Typed : QStringLiteral("COM3"))
            << row.Name;
        EXPECT_EQ(dialog.isVisible(), !stored) << row.Name;
        if (!row.Exists) {
            ASSERT_EQ(script.Asked().size(), 1u) << row.Name;
            const Prompt& asked = script.Asked().front();
            EXPECT_EQ(asked.Buttons, MessageButtons::YesNo);
            EXPECT_EQ(asked.Icon, MessageIcon::Warning);
            // Text 353 with its [PORT] placeholder replaced by the typed name.
            EXPECT_EQ(asked.Text, GetText(353).replace(QStringLiteral("[PORT]"), missing));
            EXPECT_TRUE(asked.Text.contains(missing)) << asked.Text.toStdString();
        }
    }
}

// A stored port that is gone (the adapter unplugged) stays in the field: OK must not replace it
// with another port without the user seeing it.
TEST_F(ConnectionDialog, AStoredPortThatIsGoneIsStillShown) {
    CommunicationSettings settings = CConfigurationController::GetCommunicationSettings();
    settings.Port = QStringLiteral("/dev/serial/by-id/usb-Gone-if00-port0");
    CConfigurationController::SetCommunicationSettings(settings);
    TFormConnectionParameters dialog;
    EXPECT_EQ(dialog.ComboPort->currentText(), settings.Port);
    // Shown as edit text with no current row, since the gone port is not among the listed ones.
    EXPECT_EQ(dialog.ComboPort->currentIndex(), -1);
}

// The list explains each port; picking one puts its name, not the explanation, in the field.
TEST_F(ConnectionDialog, PickingAListedPortShowsItsName) {
    TFormConnectionParameters dialog;
    dialog.show();
    // Listed items carry the port name as item data and the explanation as their text.
    const int item = dialog.ComboPort->findData(Port());
    ASSERT_GE(item, 0);
    // An added item whose label follows the name with a description.
    dialog.ComboPort->addItem(QStringLiteral("/dev/ttyUSB0 \u2014 FT232R USB UART (FTDI)"),
                              QStringLiteral("/dev/ttyUSB0"));
    const int usb = dialog.ComboPort->count() - 1;
    // Clears the field so the next check shows that activated wrote the name into it.
    dialog.ComboPort->setEditText(QString());
    // Emitted directly, as a pick from the list would.
    emit dialog.ComboPort->activated(usb);
    EXPECT_EQ(dialog.ComboPort->currentText(), QStringLiteral("/dev/ttyUSB0"));
    EXPECT_EQ(dialog.ShownChoice().Port, QStringLiteral("/dev/ttyUSB0"));
    // A label that reaches the field some other way still stands for its port.
    dialog.ComboPort->setEditText(dialog.ComboPort->itemText(usb));
    EXPECT_EQ(dialog.ShownChoice().Port, QStringLiteral("/dev/ttyUSB0"));
    // Picking the temporary port's row writes its name back.
    emit dialog.ComboPort->activated(item);
    EXPECT_EQ(dialog.ComboPort->currentText(), Port());
}

TEST_F(ConnectionDialog, CancelStoresNothing) {
    const CommunicationSettings before = CConfigurationController::GetCommunicationSettings();
    TFormConnectionParameters dialog;
    dialog.show();
    dialog.ComboDataBits->setCurrentIndex(0);
    dialog.ComboStopBits->setCurrentIndex(0);
    // Changes made before Cancel must not reach the settings.
    dialog.EditTimeout->setText(QStringLiteral("50"));
    dialog.ButtonCancel->click();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(CConfigurationController::GetCommunicationSettings(), before);
}

class ConnectionCaptions : public ConnectionDialog, public testing::WithParamInterface<int> {};

TEST_P(ConnectionCaptions, ComeFromTheLanguageFiles) {
    const int language = GetParam();
    // Replaces the language the fixture set; the dialog built afterwards takes its captions from
    // it.
    CConfigurationController::SetLanguage(language);
    TFormConnectionParameters dialog;
    const auto text = [language](int number) { return GetTextInLanguage(number, language); };
    EXPECT_EQ(dialog.windowTitle(), text(24));
    EXPECT_EQ(dialog.GroupSerial->title(), text(25));
    EXPECT_EQ(dialog.LabelPort->text(), text(26));
    EXPECT_EQ(dialog.LabelSecondBits->text(), text(27));
    EXPECT_EQ(dialog.LabelDataBits->text(), text(28));
    EXPECT_EQ(dialog.LabelParity->text(), text(29));
    ASSERT_EQ(dialog.ComboParity->count(), 3);
    EXPECT_EQ(dialog.ComboParity->itemText(0), text(30));
    EXPECT_EQ(dialog.ComboParity->itemText(1), text(31));
    EXPECT_EQ(dialog.ComboParity->itemText(2), text(32));
    EXPECT_EQ(dialog.LabelStopBits->text(), text(33));
    EXPECT_EQ(dialog.GroupModbus->title(), text(34));
    EXPECT_EQ(dialog.LabelTimeout->text(), text(35));
    EXPECT_EQ(dialog.ButtonOk->text(), text(36));
    EXPECT_EQ(dialog.ButtonCancel->text(), text(37));
    // Text 24 must exist in each language, so the title check compares a real text.
    EXPECT_FALSE(text(24).isEmpty());
}

// Languages 0 to 3; Range leaves out its end.
INSTANTIATE_TEST_SUITE_P(EveryLanguage, ConnectionCaptions, testing::Range(0, 4));

} // namespace
