// What the window asks of the user and the desktop, behind one seam that tests replace.
#pragma once

#include <QString>

#include <optional>

class QPrinter;
class QWidget;

namespace brenvik {

// The answer to "Spremiti promjene?".
enum class TSaveChanges { Save, Discard, Cancel };

class TUserDialogs {
  public:
    virtual ~TUserDialogs() = default;
    // An error box with a single OK button.
    virtual void ShowError(QWidget* Parent, const QString& Text) = 0;
    // The save dialog: filter, default extension and proposed name; std::nullopt when cancelled.
    virtual std::optional<QString> AskSaveFile(QWidget* Parent, const QString& Filter,
                                               const QString& DefaultExt,
                                               const QString& ProposedName) = 0;
    // Opens a written document with the desktop's default application; false when none could.
    virtual bool OpenDocument(const QString& Path) = 0;
    // The open dialog for an existing file; std::nullopt when cancelled.
    virtual std::optional<QString> AskOpenFile(QWidget* Parent, const QString& Filter) = 0;
    // The question about unsaved changes (naming the beam's file) with Da / Ne / Odustani.
    virtual TSaveChanges AskSaveChanges(QWidget* Parent, const QString& Question) = 0;
    // An information box about a document that was written but that no program could open:
    // Text, and a button that opens Folder.
    virtual void ShowSavedDocument(QWidget* Parent, const QString& Text, const QString& Folder) = 0;
    // The system's print dialog, which sets up Printer; false when cancelled.
    virtual bool AskPrint(QWidget* Parent, QPrinter& Printer) = 0;
    // The "O programu" box; Text is rich text.
    virtual void ShowAbout(QWidget* Parent, const QString& Title, const QString& Text) = 0;
    // A question with Da / Ne; true for Da.
    virtual bool AskYesNo(QWidget* /*Parent*/, const QString& /*Question*/) { return false; }
    // An existing folder, chosen (or made) in the folder dialog; std::nullopt when cancelled.
    virtual std::optional<QString> AskFolder(QWidget* /*Parent*/, const QString& /*Caption*/) {
        return std::nullopt;
    }
    // The folder the file dialogs last used, kept from one start to the next; none by default.
    virtual QString Folder() const { return {}; }
    virtual void SetFolder(const QString& /*Folder*/) {}
};

// The real dialogs: QMessageBox, QFileDialog (overwrite prompt, existing folder), QPrintDialog
// and QDesktopServices. The first file dialog opens in the user's documents folder; later ones
// where the last file was chosen.
class TQtDialogs : public TUserDialogs {
  public:
    void ShowError(QWidget* Parent, const QString& Text) override;
    std::optional<QString> AskSaveFile(QWidget* Parent, const QString& Filter,
                                       const QString& DefaultExt,
                                       const QString& ProposedName) override;
    bool OpenDocument(const QString& Path) override;
    std::optional<QString> AskOpenFile(QWidget* Parent, const QString& Filter) override;
    TSaveChanges AskSaveChanges(QWidget* Parent, const QString& Question) override;
    void ShowSavedDocument(QWidget* Parent, const QString& Text, const QString& Folder) override;
    bool AskPrint(QWidget* Parent, QPrinter& Printer) override;
    void ShowAbout(QWidget* Parent, const QString& Title, const QString& Text) override;
    bool AskYesNo(QWidget* Parent, const QString& Question) override;
    std::optional<QString> AskFolder(QWidget* Parent, const QString& Caption) override;

    // The folder the next file dialog opens in.
    QString StartFolder() const;
    QString Folder() const override { return lastFolder_; }
    void SetFolder(const QString& Folder) override { lastFolder_ = Folder; }

  private:
    QString lastFolder_;
};

} // namespace brenvik
