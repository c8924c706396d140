// The real dialogs of the window.
#include "app/uDialogs.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QMimeDatabase>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QUrl>

namespace brenvik {

// exec() runs the box modally and returns only once it is closed, so the caller goes on after the
// user has seen the text.
void TQtDialogs::ShowError(QWidget* Parent, const QString& Text) {
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Brenvik"), Text, QMessageBox::Ok,
                    Parent);
    box.exec();
}

// Returns the accepted path and makes its folder the start of the next file dialog; a cancel
// leaves the remembered folder as it was. Nothing is written here.
std::optional<QString> TQtDialogs::AskSaveFile(QWidget* Parent, const QString& Filter,
                                               const QString& DefaultExt,
                                               const QString& ProposedName) {
    QFileDialog dlg(Parent);
    dlg.setAcceptMode(QFileDialog::AcceptSave);
    dlg.setFileMode(QFileDialog::AnyFile);
    dlg.setNameFilter(Filter);
    dlg.setDefaultSuffix(DefaultExt);
    // With several kinds to choose from, a name typed without an extension takes the chosen one.
    QObject::connect(&dlg, &QFileDialog::filterSelected, &dlg, [&dlg](const QString& chosen) {
        // The first "*.ext" of the chosen filter counts: "Brenvik nosač (*.brenvik)" gives
        // "brenvik". A filter without such a pattern, like "(*)", leaves the suffix set before.
        const QRegularExpressionMatch m =
            QRegularExpression(QStringLiteral("\\*\\.(\\w+)")).match(chosen);
        if (m.hasMatch()) {
            dlg.setDefaultSuffix(m.captured(1));
        }
    });
    // The dialog remembers its folder between the file commands, nothing else.
    dlg.setDirectory(StartFolder());
    dlg.selectFile(ProposedName);
    // Turned off, this option has the dialog itself ask before an existing file is taken; the
    // method makes no such check of its own.
    dlg.setOption(QFileDialog::DontConfirmOverwrite, false);
    // An accepted dialog with no file counts as a cancel, which also guarantees constFirst() below
    // an element to read.
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    const QString file = dlg.selectedFiles().constFirst();
    lastFolder_ = QFileInfo(file).absolutePath();
    return file;
}

namespace {

// False when the desktop says for certain that no application opens files of this kind. A
// desktop hands a file to its opener without waiting, so the opener's own failure would never
// be seen.
bool HasOpener(const QString& Path) {
    const QString program = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    if (program.isEmpty()) {
        return true; // cannot tell: let the desktop try
    }
    // The arguments go as a list without a shell, so spaces or quotes in them need no escaping.
    QProcess query;
    query.start(program, {QStringLiteral("query"), QStringLiteral("default"),
                          QMimeDatabase().mimeTypeForFile(Path).name()});
    // Blocks for three seconds at most. A query that does not start, hangs, crashes or returns an
    // error code tells nothing about openers, so it counts as "maybe" and the desktop gets its
    // try.
    if (!query.waitForFinished(3000) || query.exitStatus() != QProcess::NormalExit ||
        query.exitCode() != 0) {
        return true;
    }
    // Only a query that succeeded and printed nothing but white space means that no application is
    // registered.
    return !query.readAllStandardOutput().trimmed().isEmpty();
}

} // namespace

// The check comes first, so a file known to have no opener is never handed over. True means that
// the desktop took the file, not that a program has shown it.
bool TQtDialogs::OpenDocument(const QString& Path) {
    return HasOpener(Path) && QDesktopServices::openUrl(QUrl::fromLocalFile(Path));
}

// Shares its start folder with the save and folder dialogs: a file opened from one folder makes
// the next save start there.
std::optional<QString> TQtDialogs::AskOpenFile(QWidget* Parent, const QString& Filter) {
    QFileDialog dlg(Parent);
    dlg.setAcceptMode(QFileDialog::AcceptOpen);
    dlg.setFileMode(QFileDialog::ExistingFile);
    dlg.setNameFilter(Filter);
    dlg.setDirectory(StartFolder());
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    const QString file = dlg.selectedFiles().constFirst();
    lastFolder_ = QFileInfo(file).absolutePath();
    return file;
}

// The buttons are added by hand to carry Croatian captions, so the answer is found by comparing
// the clicked button's pointer, not from exec()'s result.
TSaveChanges TQtDialogs::AskSaveChanges(QWidget* Parent, const QString& Question) {
    QMessageBox box(QMessageBox::Question, QStringLiteral("Brenvik"), Question,
                    QMessageBox::NoButton, Parent);
    QPushButton* yes = box.addButton(QStringLiteral("&Da"), QMessageBox::YesRole);
    QPushButton* no = box.addButton(QStringLiteral("&Ne"), QMessageBox::NoRole);
    // The reject role makes this the button that Escape stands for.
    box.addButton(QStringLiteral("&Odustani"), QMessageBox::RejectRole);
    box.setDefaultButton(yes);
    box.exec();
    if (box.clickedButton() == yes) {
        return TSaveChanges::Save;
    }
    // Whatever is neither Da nor Ne comes out as Cancel, so dismissing the box never discards
    // changes.
    return box.clickedButton() == no ? TSaveChanges::Discard : TSaveChanges::Cancel;
}

bool TQtDialogs::AskYesNo(QWidget* Parent, const QString& Question) {
    QMessageBox box(QMessageBox::Question, QStringLiteral("Brenvik"), Question,
                    QMessageBox::NoButton, Parent);
    QPushButton* yes = box.addButton(QStringLiteral("&Da"), QMessageBox::YesRole);
    QPushButton* no = box.addButton(QStringLiteral("&Ne"), QMessageBox::NoRole);
    // Enter alone answers Ne; only a deliberate Da returns true.
    box.setDefaultButton(no);
    box.exec();
    return box.clickedButton() == yes;
}

std::optional<QString> TQtDialogs::AskFolder(QWidget* Parent, const QString& Caption) {
    QFileDialog dlg(Parent, Caption);
    dlg.setFileMode(QFileDialog::Directory);
    dlg.setOption(QFileDialog::ShowDirsOnly);
    dlg.setDirectory(StartFolder());
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    const QString folder = dlg.selectedFiles().constFirst();
    // The chosen folder itself is remembered, not its parent: choosing /srv/beams starts the next
    // dialog in /srv/beams, just as choosing the file /srv/beams/a.brenvik does.
    lastFolder_ = folder;
    return folder;
}

// Tries the last folder used, then the documents folder, then home. A folder set through SetFolder
// counts as the last one used.
QString TQtDialogs::StartFolder() const {
    if (!lastFolder_.isEmpty()) {
        return lastFolder_;
    }
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // The system may name a documents folder that does not exist, hence the test before it is
    // used.
    return QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

void TQtDialogs::ShowSavedDocument(QWidget* Parent, const QString& Text, const QString& Folder) {
    QMessageBox box(QMessageBox::Information, QStringLiteral("Brenvik"), Text, QMessageBox::Ok,
                    Parent);
    QPushButton* open = box.addButton(QStringLiteral("Otvori mapu"), QMessageBox::ActionRole);
    // Enter just closes the box; the folder opens only when its own button was clicked, after the
    // box has gone.
    box.setDefaultButton(QMessageBox::Ok);
    box.exec();
    if (box.clickedButton() == open) {
        QDesktopServices::openUrl(QUrl::fromLocalFile(Folder));
    }
}

// The dialog works on the caller's Printer, so the chosen settings are in it on return; the
// printing itself is left to the caller.
bool TQtDialogs::AskPrint(QWidget* Parent, QPrinter& Printer) {
    QPrintDialog dlg(&Printer, Parent);
    return dlg.exec() == QDialog::Accepted;
}

void TQtDialogs::ShowAbout(QWidget* Parent, const QString& Title, const QString& Text) {
    QMessageBox::about(Parent, Title, Text);
}

} // namespace brenvik
