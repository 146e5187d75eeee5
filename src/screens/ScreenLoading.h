#pragma once

#include "model/Interface.h"

#include <QString>
#include <QStringList>

#include "comm/ControllerResult.h"

#include <cstdint>
#include <vector>

// What the configuration screen reads, shows and says, decided without any window: the screen
// only puts the results into its widgets.
namespace ScreenLoading {

// The registers a screen's rules read (its own included when another one names them), the
// registers shown beside the screen (the same without the screen's own) and the registers of a
// list that are shown at all.
RegisterIdentificationList ScreenDependencies(const RegisterIdentificationList& screen);
RegisterIdentificationList RelatedRegisters(const RegisterIdentificationList& screen);
RegisterIdentificationList DisplayableRegisters(const RegisterIdentificationList& registers);
// The registers of the list whose value is not known.
RegisterIdentificationList UnknownRegisters(const RegisterIdentificationList& registers);

// How a row is keyed: by mnemonic (the register editors), or by translated name followed by the
// mnemonic in parentheses (the monitoring list).
enum class KeyKind { Mnemonic, NameAndMnemonic };

// One row of a register editor.
struct EditorRow {
    QString Key;
    QString Value;
    // No typing; a row with a pick list is changed by picking only.
    bool ReadOnly = false;
    // The translated options of a writable register with an enumeration.
    QStringList PickList;
};

// What becomes of the values of dynamic registers once their rows are made: forgotten, or kept
// where nothing is read from the device (the batch screen).
enum class DynamicValues { Forget, Keep };

// The rows of the registers, in order, with their values as shown. Composes the values of
// virtual registers into the cache first (unknown when their components do not make a number),
// and forgets the values of dynamic registers afterwards, so that they are read again the next
// time they are shown.
std::vector<EditorRow> MakeEditorRows(const RegisterIdentificationList& registers, KeyKind keys,
                                      DynamicValues dynamic = DynamicValues::Forget);

// One piece of a register's description, with the character format it is inserted in.
struct DescriptionPiece {
    QString Text;
    int PointSize = 10;
    bool Bold = false;
    // The piece starts the use of the display font; the pieces after it keep it.
    bool DisplayFont = false;
    // A piece the user clicks names what it does here; empty for plain text.
    QString Link = QString();
};

// The link of the piece that shows or hides the limits' rule text.
inline const QString RuleLink = QStringLiteral("rule");

// Whether the rule text behind the permitted values is shown: most users read the values, some
// want the rule itself.
enum class RuleDisclosure { Hidden, Shown };

// The description panel's text for a register: mnemonic, identifier, name, description, access
// and, for a writable register, its permitted values in its own units with the link that shows
// or hides the rule of its limits, and the rule when shown.
std::vector<DescriptionPiece> RegisterDescription(const QString& uniqueIdentifier,
                                                  RuleDisclosure rule = RuleDisclosure::Hidden);

// The text number of the message for a result code of the communication controller; 0 for
// success and for codes that have no message.
std::int32_t ResultMessageNumber(ControllerResult result);

} // namespace ScreenLoading
