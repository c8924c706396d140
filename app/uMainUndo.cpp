// Undo and redo over the window's input: every change of a field is one step of the window's
// undo stack (typing on in the same field extends its step), and the beam counts as changed
// while the stack is away from the state last opened, begun or saved.
#include "app/uMain.h"

#include "app/uForcesTable.h"
#include "qtcanvas/uQtReport.h"

#include <QAction>
#include <QComboBox>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QTextDocumentFragment>
#include <QUndoCommand>
#include <QUndoStack>

#include <utility>

namespace brenvik {

namespace {

// One change of the fields of a beam: the state before it and after it. Undone or redone,
// it shows its beam first.
class TFieldsCommand : public QUndoCommand {
  public:
    TFieldsCommand(TMainForm& Form, int Beam, int Field, bool Typed, TMainForm::TFieldsState Before,
                   TMainForm::TFieldsState After, const QString& Text)
        : QUndoCommand(Text), form_(Form), beam_(Beam), field_(Field), typed_(Typed),
          before_(std::move(Before)), after_(std::move(After)) {}

    void undo() override {
        form_.ShowBeamOfId(beam_);
        form_.ApplyFieldsState(before_);
    }
    void redo() override {
        // The first time the fields already show it: they were typed.
        if (done_) {
            form_.ShowBeamOfId(beam_);
            form_.ApplyFieldsState(after_);
        }
        done_ = true;
    }
    int id() const override { return 1; }
    bool mergeWith(const QUndoCommand* Other) override {
        const auto* other = static_cast<const TFieldsCommand*>(Other);
        // Typing on in one edit is one step; a choice in a list is a step of its own.
        if (!typed_ || !other->typed_ || other->field_ != field_ || other->beam_ != beam_) {
            return false;
        }
        after_ = other->after_;
        setObsolete(after_ == before_);
        return true;
    }

  private:
    TMainForm& form_;
    int beam_;
    int field_;
    bool typed_;
    TMainForm::TFieldsState before_, after_;
    bool done_ = false;
};

} // namespace

TMainForm::TFieldsState TMainForm::FieldsState() const {
    TFieldsState state;
    for (const TFieldWidgets& w : Fields) {
        state.Texts.push_back(w.Edit != nullptr ? w.Edit->text() : QString());
        std::array<int, 2> choice{-1, -1};
        for (std::size_t part = 0; part < 2; ++part) {
            if (w.Combos[part] != nullptr) {
                choice[part] = w.Combos[part]->currentIndex();
            }
        }
        state.Choices.push_back(choice);
    }
    return state;
}

void TMainForm::ApplyFieldsState(const TFieldsState& State) {
    undoing_ = true;
    for (std::size_t k = 0; k < Fields.size() && k < State.Texts.size(); ++k) {
        const TFieldWidgets& w = Fields[k];
        if (w.Edit != nullptr && w.Edit->text() != State.Texts[k]) {
            w.Edit->setText(State.Texts[k]);
        }
        for (std::size_t part = 0; part < 2; ++part) {
            if (w.Combos[part] != nullptr &&
                w.Combos[part]->currentIndex() != State.Choices[k][part]) {
                w.Combos[part]->setCurrentIndex(State.Choices[k][part]);
            }
        }
    }
    shownState_ = State;
    undoing_ = false;
}

void TMainForm::RecordChange(QWidget* Field) {
    if (undoing_ || !recording_) {
        return;
    }
    TFieldsState now = FieldsState();
    if (filling_ || canonical_) {
        // The program's own writing of the fields is no step.
        shownState_ = std::move(now);
        return;
    }
    if (now == shownState_) {
        return;
    }
    int index = -1;
    bool typed = false;
    for (std::size_t k = 0; k < Fields.size(); ++k) {
        const TFieldWidgets& w = Fields[k];
        if (w.Edit == Field || w.Combos[0] == Field || w.Combos[1] == Field) {
            index = static_cast<int>(k);
            typed = w.Edit == Field;
        }
        // A row of the forces added or removed: a step of that field, not typing.
        if (ForcesTable != nullptr && Field == ForcesTable && w.Edit == ForcesTable->Edit()) {
            index = static_cast<int>(k);
        }
    }
    // The step is named by its field's caption, symbols as they are shown.
    const QString name =
        index >= 0 ? QTextDocumentFragment::fromHtml(
                         MarkupHtml(Fields[static_cast<std::size_t>(index)].Field->Caption))
                         .toPlainText()
                   : QString();
    Undo->push(new TFieldsCommand(*this, CurrentBeamId(), index, typed, shownState_, now, name));
    shownState_ = std::move(now);
}

void TMainForm::ResetUndo() {
    recording_ = true;
    Undo->clear();
    shownState_ = FieldsState();
    Undo->setClean();
}

void TMainForm::BuildEditMenu() {
    Undo = new QUndoStack(this);
    // The beam is changed exactly while the stack is away from its clean state.
    connect(Undo, &QUndoStack::cleanChanged, this, [this](bool Clean) {
        Modified = !Clean;
        UpdateTitle();
    });
    MnuEdit = new QMenu(QStringLiteral("&Uredi"), this);
    ActUndo = Undo->createUndoAction(this, QStringLiteral("&Poništi"));
    ActUndo->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Z)});
    ActRedo = Undo->createRedoAction(this, QStringLiteral("Po&novi"));
    ActRedo->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
    MnuEdit->addAction(ActUndo);
    MnuEdit->addAction(ActRedo);
}

} // namespace brenvik
