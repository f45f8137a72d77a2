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

class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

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

    // The label standing left of a setting field.
    QLabel* labelOf(const QWidget* field) const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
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
    void runShowingErrors(const std::function<void()>& command);

    QList<LabelledField> labelledFields_;
    QList<QObject*> dropDownLists_;
    bool enterClosedList_ = false;
};

} // namespace lumeran
