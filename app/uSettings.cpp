// The engineer's settings and the dialog that edits them, both from the table of input fields.
#include "app/uSettings.h"

#include "app/uQtText.h"
#include "calc/uBVInput.h"
#include "qtcanvas/uQtReport.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QSettings>
#include <QVBoxLayout>

namespace brenvik {

namespace {

constexpr const char* DefaultsKey = "Defaults/Beam";
constexpr const char* EngineerKey = "Defaults/Engineer";
constexpr const char* FirmKey = "Defaults/Firm";

// The fields a user sets a default for: every one of geometry, loads and materials the window
// shows, but not the beam's own (mark, span, depth) nor the bars.
bool HasDefault(const TInputField& F) {
    const std::string_view key = F.Key;
    // The forces belong to one beam: no beam starts with them.
    return F.Window == TWindowUse::Edit && *F.Key != '\0' && F.Kind != TFieldKind::Forces &&
           (F.Group == TFieldGroup::Geometry || F.Group == TFieldGroup::Loads ||
            F.Group == TFieldGroup::Materials) &&
           key != "ln" && key != "h";
}

} // namespace

TUserDefaults ReadUserDefaults(QSettings& Settings) {
    TUserDefaults d;
    d.Engineer = Settings.value(QString::fromLatin1(EngineerKey)).toString();
    d.Firm = Settings.value(QString::fromLatin1(FirmKey)).toString();
    const QString text = Settings.value(QString::fromLatin1(DefaultsKey)).toString();
    if (!text.isEmpty()) {
        try {
            d.Input = ParseBeamFile(text.toStdString(), "Postavke").Input;
        } catch (const EBeamFileError&) {
            // Settings from elsewhere that no longer read: the program's defaults.
        }
    }
    return d;
}

void SaveUserDefaults(QSettings& Settings, const TUserDefaults& Defaults) {
    Settings.setValue(QString::fromLatin1(EngineerKey), Defaults.Engineer);
    Settings.setValue(QString::fromLatin1(FirmKey), Defaults.Firm);
    TBeamFile beam;
    beam.Input = Defaults.Input;
    Settings.setValue(QString::fromLatin1(DefaultsKey), Q(BeamFileText(beam)));
    Settings.sync();
}

TSettingsDialog::TSettingsDialog(const TUserDefaults& Defaults, QWidget* Parent)
    : QDialog(Parent), Result(Defaults) {
    setWindowTitle(QStringLiteral("Postavke"));
    auto* layout = new QVBoxLayout(this);
    auto* intro = new QLabel(QStringLiteral("Naredba \"Novi\" počinje od ovih vrijednosti."), this);
    layout->addWidget(intro);
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    auto* page = new QWidget(scroll);
    auto* form = new QFormLayout(page);
    EditEngineer = new QLineEdit(Defaults.Engineer, page);
    EditFirm = new QLineEdit(Defaults.Firm, page);
    for (QLineEdit* e : {EditEngineer, EditFirm}) {
        e->setMaxLength(static_cast<int>(MaxProjectTextLength));
        e->setMinimumWidth(220);
    }
    form->addRow(QStringLiteral("Projektant:"), EditEngineer);
    form->addRow(QStringLiteral("Tvrtka:"), EditFirm);
    const TProjectInfo noProject;
    for (const TInputField& f : InputFields()) {
        if (!HasDefault(f)) {
            continue;
        }
        TRow row;
        row.Field = &f;
        auto* caption = new QLabel(MarkupHtml(f.Caption), page);
        caption->setTextFormat(Qt::RichText);
        if (f.Kind == TFieldKind::Number) {
            row.Edit = new QLineEdit(Q(FieldText(f, Defaults.Input, noProject)), page);
            form->addRow(caption, row.Edit);
        } else {
            row.Combo = new QComboBox(page);
            for (const std::string& c : FieldChoices(f)) {
                row.Combo->addItem(Q(c));
            }
            row.Combo->setCurrentIndex(FieldChoice(f, Defaults.Input));
            form->addRow(caption, row.Combo);
        }
        Rows.push_back(row);
    }
    scroll->setWidget(page);
    layout->addWidget(scroll);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("U redu"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Odustani"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    resize(460, 560);
}

QLineEdit* TSettingsDialog::EditOf(std::string_view Key) const {
    for (const TRow& r : Rows) {
        if (Key == r.Field->Key) {
            return r.Edit;
        }
    }
    return nullptr;
}

QComboBox* TSettingsDialog::ComboOf(std::string_view Key) const {
    for (const TRow& r : Rows) {
        if (Key == r.Field->Key) {
            return r.Combo;
        }
    }
    return nullptr;
}

bool TSettingsDialog::Read(TUserDefaults& Defaults, QString& Error) const {
    TUserDefaults d = Defaults;
    TProjectInfo project;
    d.Engineer = EditEngineer->text().trimmed();
    d.Firm = EditFirm->text().trimmed();
    try {
        for (const TRow& r : Rows) {
            if (r.Edit != nullptr) {
                const std::string text = r.Edit->text().toStdString();
                try {
                    ReadFieldText(*r.Field, text, d.Input, project);
                } catch (const EInputError& e) {
                    throw EInputError(FieldReadMessage(*r.Field, text, e.what()));
                }
            } else {
                SetFieldChoice(*r.Field, std::max(r.Combo->currentIndex(), 0), d.Input);
            }
        }
        if (const std::string domain = InputDomainError(d.Input); !domain.empty()) {
            throw EInputError(domain);
        }
    } catch (const EInputError& e) {
        Error = QString::fromUtf8(e.what());
        return false;
    }
    Defaults = d;
    return true;
}

void TSettingsDialog::accept() {
    if (!Read(Result, LastError)) {
        if (isVisible()) {
            QMessageBox::critical(this, QStringLiteral("Brenvik"), LastError);
        }
        return;
    }
    QDialog::accept();
}

} // namespace brenvik
