#pragma once

#include <QDialog>
#include <QString>

#include <cstdint>

class QButtonGroup;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// What the options dialog edits, as the settings hold it.
struct OptionsValues {
    std::int32_t AutoWrite = 0;
    std::int32_t AutoSave = 0;
    std::int32_t Language = 0;
    QString Password;

    bool operator==(const OptionsValues&) const = default;
};

// The values from the settings.
OptionsValues ReadOptions();
// Into the settings, in memory; the settings file is written when the program ends.
void StoreOptions(const OptionsValues& values);

// The options dialog: unwritten changes, configuration files, language, device password.
class TFormOptions : public QDialog {
    Q_OBJECT

public:
    explicit TFormOptions(QWidget* parent = nullptr);

    // Shows the settings and sets every caption from its text number.
    void FormShow();
    void ApplyTexts();
    // What the controls show; a choice left empty keeps the value that was shown.
    OptionsValues ShownValues() const;

    QGroupBox* GroupConfiguration = nullptr;
    QRadioButton* ItemWriteAutomatically = nullptr;
    QRadioButton* ItemDropChanges = nullptr;
    QRadioButton* ItemAskBeforeWriting = nullptr;
    QGroupBox* GroupFiles = nullptr;
    QRadioButton* ItemSaveAutomatically = nullptr;
    QRadioButton* ItemAskBeforeSaving = nullptr;
    QGroupBox* GroupInterface = nullptr;
    QLabel* LabelLanguage = nullptr;
    QComboBox* ComboLanguage = nullptr;
    QGroupBox* GroupBox1 = nullptr;
    QLabel* LabelPassword = nullptr;
    QLineEdit* EditPassword = nullptr;
    QPushButton* ButtonOk = nullptr;
    QPushButton* ButtonCancel = nullptr;

private:
    void ButtonOkClick();
    void ButtonCancelClick();

    QButtonGroup* configurationItems_ = nullptr;
    QButtonGroup* fileItems_ = nullptr;
    OptionsValues shown_;
};
