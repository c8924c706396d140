// The real dialogs of the window.
#include "app/uDialogs.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QUrl>

namespace brenvik {

void TQtDialogs::ShowError(QWidget* Parent, const QString& Text) {
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Brenvik"), Text, QMessageBox::Ok,
                    Parent);
    box.exec();
}

std::optional<QString> TQtDialogs::AskSaveFile(QWidget* Parent, const QString& Filter,
                                               const QString& DefaultExt,
                                               const QString& ProposedName) {
    QFileDialog dlg(Parent);
    dlg.setAcceptMode(QFileDialog::AcceptSave);
    dlg.setFileMode(QFileDialog::AnyFile);
    dlg.setNameFilter(Filter);
    dlg.setDefaultSuffix(DefaultExt);
    // The dialog remembers its folder between the two file commands, nothing else.
    dlg.setDirectory(lastFolder_.isEmpty() ? QDir::currentPath() : lastFolder_);
    dlg.selectFile(ProposedName);
    dlg.setOption(QFileDialog::DontConfirmOverwrite, false);
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    const QString file = dlg.selectedFiles().constFirst();
    lastFolder_ = QFileInfo(file).absolutePath();
    return file;
}

bool TQtDialogs::OpenDocument(const QString& Path) {
    return QDesktopServices::openUrl(QUrl::fromLocalFile(Path));
}

std::optional<QString> TQtDialogs::AskOpenFile(QWidget* Parent, const QString& Filter) {
    QFileDialog dlg(Parent);
    dlg.setAcceptMode(QFileDialog::AcceptOpen);
    dlg.setFileMode(QFileDialog::ExistingFile);
    dlg.setNameFilter(Filter);
    dlg.setDirectory(lastFolder_.isEmpty() ? QDir::currentPath() : lastFolder_);
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    const QString file = dlg.selectedFiles().constFirst();
    lastFolder_ = QFileInfo(file).absolutePath();
    return file;
}

TSaveChanges TQtDialogs::AskSaveChanges(QWidget* Parent) {
    QMessageBox box(QMessageBox::Question, QStringLiteral("Brenvik"),
                    QStringLiteral("Spremiti promjene?"), QMessageBox::NoButton, Parent);
    QPushButton* yes = box.addButton(QStringLiteral("Da"), QMessageBox::YesRole);
    QPushButton* no = box.addButton(QStringLiteral("Ne"), QMessageBox::NoRole);
    box.addButton(QStringLiteral("Odustani"), QMessageBox::RejectRole);
    box.setDefaultButton(yes);
    box.exec();
    if (box.clickedButton() == yes) {
        return TSaveChanges::Save;
    }
    return box.clickedButton() == no ? TSaveChanges::Discard : TSaveChanges::Cancel;
}

} // namespace brenvik
