// The engineer's own settings: name and firm, and a default for every input a new beam starts
// from; kept in the window's settings as a beam file's text.
#pragma once

#include "export/uBeamFile.h"

#include <QDialog>
#include <QString>

#include <array>
#include <vector>

class QComboBox;
class QLineEdit;
class QSettings;

namespace brenvik {

struct TInputField;

struct TUserDefaults {
    QString Engineer; // the engineer's name
    QString Firm;
    TBVUlaz Input; // what a new beam starts from
};

// The defaults kept in Settings, or the program's own where none are (or they cannot be read).
TUserDefaults ReadUserDefaults(QSettings& Settings);
void SaveUserDefaults(QSettings& Settings, const TUserDefaults& Defaults);

// "Postavke": the engineer, the firm and a default for every input of the geometry, loads and
// materials, typed as in the window's fields.
class TSettingsDialog : public QDialog {
    Q_OBJECT

  public:
    TSettingsDialog(const TUserDefaults& Defaults, QWidget* Parent = nullptr);

    QLineEdit* EditEngineer = nullptr;
    QLineEdit* EditFirm = nullptr;
    struct TRow {
        const TInputField* Field = nullptr;
        QLineEdit* Edit = nullptr;
        QComboBox* Combo = nullptr;
    };
    std::vector<TRow> Rows;
    QLineEdit* EditOf(std::string_view Key) const;
    QComboBox* ComboOf(std::string_view Key) const;

    // The defaults as typed; an error box and false when a field cannot be read.
    bool Read(TUserDefaults& Defaults, QString& Error) const;
    TUserDefaults Result; // set when accepted

    void accept() override;
    QString LastError; // the message of the last refused accept
};

} // namespace brenvik
