// The program's one window, TFichePrincipale: the directory settings, the log view,
// the progress bar and the two buttons that run the search and rename commands.
#pragma once

#include "commands/Defaults.h"
#include "highlight/TovrinLogStyler.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

class QCloseEvent;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QShortcut;

namespace lumeran {

class GlowButton;
class LogViewWidget;
class PortSpinBox;
class ProgressBarWidget;
class ScopeComboBox;

// Process-wide state, set once while the window is created.
extern std::unique_ptr<TAdvTovrinLogMemoStyler> LogStyler;
extern QString DomainNetbiosName;
extern QString DomainDnsName;
extern QString DomainDN;

// Empties the three domain texts when the process ends.
void ClearDomainGlobals();

class TFichePrincipale : public QWidget {
    Q_OBJECT
public:
    static constexpr int kDesignWidth = 949;
    static constexpr int kDesignHeight = 469;

    // Builds every control with its design values and its text in the interface
    // language (InterfaceLanguage, installed before), then runs FormCreate.
    explicit TFichePrincipale(QWidget* parent = nullptr);

    // Start-up: caption, log styler, proposed server and search base.
    void FormCreate();
    void BtnRechercherClick();
    void btnRenommerClick();
    // The rename's dry run over the log's record lines: what a pass would write, with the
    // failures the directory predicts; nothing is sent and no journal is kept.
    void BtnApercuClick();
    // Undoes a pass from its journal (the last one by default), after showing its dry run
    // and asking.
    void BtnAnnulerClick();
    // Renames a pass keeps in flight at most (lumeran --in-flight N).
    void setRenamesInFlight(int renames) { renamesInFlight_ = renames; }

    QGroupBox* GroupBox1;
    QGroupBox* GroupBox2;
    QFrame* Panel1;
    QLineEdit* EServeur;
    PortSpinBox* SEPort;
    ScopeComboBox* CBScope;
    QLineEdit* EBase;
    QLineEdit* EFiltre;
    QComboBox* CBCN;
    LogViewWidget* Memo;
    ProgressBarWidget* ProgressBar;
    GlowButton* BtnRechercher;
    GlowButton* btnRenommer;
    GlowButton* BtnApercu;
    GlowButton* BtnAnnuler;

    // What the Undo button asks the user: which journal, when there is no last pass or the
    // user wants another, and whether to go on once the dry run is in the log. The window
    // shows dialogs; tests put their own answers in.
    struct UndoQuestion {
        QString journal;
        QString started;
        QString formula;
        int renames = 0;
    };
    enum class UndoAnswer { Undo, ChooseAnother, Cancel };
    struct UndoPrompts {
        // An empty text: none chosen.
        std::function<QString(const QString& directory)> chooseJournal;
        std::function<UndoAnswer(const UndoQuestion& question)> confirm;
    };
    void setUndoPrompts(UndoPrompts prompts) { undoPrompts_ = std::move(prompts); }

    // The label standing left of a setting field.
    QLabel* labelOf(const QWidget* field) const;

    // Whether a command (search, pass) runs now: the window then takes no other command
    // and no edit of its inputs or log.
    bool commandRunning() const { return commandRunning_; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class CommandScope;

    int renamesInFlight_ = kDefaultRenamesInFlight;
    struct LabelledField {
        QWidget* field;
        QLabel* label;
    };

    QLabel* addLabel(QWidget* field, const QString& text);
    void attachLogStyler();
    void placeControls();
    void placeLabels();
    void keepFirstMnemonicOnly();
    bool clickButtonByMnemonic(int key);
    // Runs one command with the window held still (CommandScope), then shows what
    // escaped it in the error box; nothing while another command runs.
    // A pass (rename, preview, undo) that an error ends also gives the bar back empty.
    void runCommand(const std::function<void()>& command, bool isPass = true);
    void setInputsLocked(bool locked);
    void requestStop();
    QList<GlowButton*> buttons() const;
    // Undo of one journal: its dry run, the question, then the undo itself. Returns
    // false when the user asked to choose another journal.
    bool undoJournal(const QString& path);

    QList<LabelledField> labelledFields_;
    QList<QObject*> dropDownLists_;
    bool enterClosedList_ = false;
    bool commandRunning_ = false;
    // Escape, or closing the window, during a pass: the pass stops as on SIGINT.
    bool stopRequested_ = false;
    bool closeWhenDone_ = false;
    QShortcut* stopKey_ = nullptr;
    UndoPrompts undoPrompts_;
};

} // namespace lumeran
