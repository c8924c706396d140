// The real dialogs of the window.
#include "app/uDialogs.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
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

} // namespace brenvik
