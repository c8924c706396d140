// Dialogs answered by the test: records what the window asked and answers as told.
#pragma once

#include "app/uDialogs.h"

#include <QPrinter>

#include <optional>
#include <vector>

namespace brenvik::testing {

struct TDialogLog {
    std::vector<QString> Errors;
    std::vector<QString> ProposedNames;
    std::vector<QString> Filters;
    std::vector<QString> Extensions;
    std::vector<QString> Opened;
    std::optional<QString> SaveAnswer; // nullopt: the save dialog is cancelled
    bool OpenSucceeds = true;
    std::optional<QString> OpenAnswer; // nullopt: the open dialog is cancelled
    TSaveChanges ChangesAnswer = TSaveChanges::Cancel;
    int ChangesAsked = 0;
    std::vector<QString> Questions;  // the questions about unsaved changes
    std::vector<QString> SavedTexts; // information boxes about documents nothing opened
    std::vector<QString> SavedFolders;
    std::optional<QString> PrintTo; // nullopt: printing is cancelled; else the printer's PDF file
    int PrintAsked = 0;
    std::vector<QString> AboutTexts;
    bool YesAnswer = true; // the answer to a question with Da / Ne
    std::vector<QString> YesNoQuestions;
    std::optional<QString> FolderAnswer; // nullopt: the folder dialog is cancelled
};

class TFakeDialogs : public TUserDialogs {
  public:
    explicit TFakeDialogs(TDialogLog& Log) : log_(Log) {}
    void ShowError(QWidget*, const QString& Text) override { log_.Errors.push_back(Text); }
    std::optional<QString> AskSaveFile(QWidget*, const QString& Filter, const QString& Ext,
                                       const QString& ProposedName) override {
        log_.Filters.push_back(Filter);
        log_.Extensions.push_back(Ext);
        log_.ProposedNames.push_back(ProposedName);
        return log_.SaveAnswer;
    }
    bool OpenDocument(const QString& Path) override {
        log_.Opened.push_back(Path);
        return log_.OpenSucceeds;
    }
    std::optional<QString> AskOpenFile(QWidget*, const QString& Filter) override {
        log_.Filters.push_back(Filter);
        return log_.OpenAnswer;
    }
    TSaveChanges AskSaveChanges(QWidget*, const QString& Question) override {
        ++log_.ChangesAsked;
        log_.Questions.push_back(Question);
        return log_.ChangesAnswer;
    }
    void ShowSavedDocument(QWidget*, const QString& Text, const QString& Folder) override {
        log_.SavedTexts.push_back(Text);
        log_.SavedFolders.push_back(Folder);
    }
    bool AskPrint(QWidget*, QPrinter& Printer) override {
        ++log_.PrintAsked;
        if (!log_.PrintTo) {
            return false;
        }
        Printer.setOutputFormat(QPrinter::PdfFormat);
        Printer.setOutputFileName(*log_.PrintTo);
        return true;
    }
    void ShowAbout(QWidget*, const QString&, const QString& Text) override {
        log_.AboutTexts.push_back(Text);
    }
    bool AskYesNo(QWidget*, const QString& Question) override {
        log_.YesNoQuestions.push_back(Question);
        return log_.YesAnswer;
    }
    std::optional<QString> AskFolder(QWidget*, const QString&) override {
        return log_.FolderAnswer;
    }

  private:
    TDialogLog& log_;
};

} // namespace brenvik::testing
