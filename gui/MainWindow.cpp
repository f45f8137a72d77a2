/*
 * Builds the main window and runs its four commands: search, rename, preview and undo. Each button
 * hands a lambda to runCommand, which holds a CommandScope for the lambda's whole run. While that
 * scope lives the inputs stay locked, and Escape can set the stop flag that rename, preview and
 * undo read. Any std::exception's message reaches an error box only after the window is unlocked
 * again. The commands read the fields, write into the log view Memo and the progress bar, and
 * yield to the event loop through an EventLoopPump. Layout uses fixed pixel positions redone on
 * every resize, and an event filter turns plain Enter on a field into Find and a bare letter on a
 * button into its accelerator.
 */
#include "gui/MainWindow.h"

#include "gui/artwork/Artwork.h"
#include "gui/ErrorBox.h"
#include "gui/widgets/FormulaComboBox.h"
#include "gui/widgets/GlowButton.h"
#include "gui/logview/LogViewWidget.h"
#include "gui/widgets/PortSpinBox.h"
#include "gui/widgets/ProgressBarWidget.h"
#include "gui/widgets/ScopeComboBox.h"
#include "commands/Defaults.h"
#include "commands/SearchCommand.h"
#include "commands/JournaledPass.h"
#include "commands/ClashPredictor.h"
#include "commands/JournalChoice.h"
#include "commands/RenameJournal.h"
#include "commands/StartValues.h"
#include "commands/SummaryLine.h"
#include "directory/Environment.h"
#include "directory/ObjectAccess.h"
#include "text/TextFile.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCloseEvent>
#include <QPointer>
#include <QShortcut>
#include <QComboBox>
#include <QCompleter>
#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QLocale>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QVersionNumber>

#include <exception>
#include <stdexcept>
#include <utility>

namespace lumeran {

// One styler shared by every window: attachLogStyler creates it on first need, and it lives until
// the program ends.
std::unique_ptr<TAdvTovrinLogMemoStyler> LogStyler;
// The default server's domain names, filled by FormCreate through GetPrimaryDomain; DomainDN is
// what the proposed base is built from.
QString DomainNetbiosName;
QString DomainDnsName;
QString DomainDN;

// Empties the three domain names; LogStyler is left as it is.
void ClearDomainGlobals()
{
    DomainNetbiosName.clear();
    DomainDnsName.clear();
    DomainDN.clear();
}

namespace {

const QColor kWindowColour(0x97, 0xC0, 0xEA);

// Band heights and gaps in pixels for placeControls and placeLabels: the directory group on top,
// the button panel at the bottom, the progress bar just above the panel.
constexpr int kGroupBox1Height = 97;
constexpr int kProgressBarHeight = 16;
constexpr int kPanelHeight = 21;
constexpr int kFilterRightMargin = 12;
constexpr int kLabelGap = 4;

// The same in both languages, in the order of the scope numbers.
const QStringList kScopeItems = {QStringLiteral("Base"), QStringLiteral("Un niveau"), QStringLiteral("Sous niveaux")};

// The commands hand control back to the event loop through this pump, at most once a
// frame: the window keeps painting and hears Escape, and a pass of thousands of lines does
// not pay for a round of the event loop at every one of them.
class EventLoopPump : public MessagePump {
public:
    // The first call always pumps, its timer not yet valid; after that, a call within 16 ms of the
    // last pump returns at once.
    void pump() override
    {
        if (sincePump_.isValid() && sincePump_.elapsed() < kFrameMs)
            return;
        QCoreApplication::processEvents();
        sincePump_.start();
    }

private:
    // 16 ms is about one frame at 60 frames a second.
    static constexpr qint64 kFrameMs = 16;
    QElapsedTimer sincePump_;
};

// The question before an undo is sent: the pass it undoes, and the three ways on.
TFichePrincipale::UndoAnswer askUndo(QWidget* parent, const TFichePrincipale::UndoQuestion& question)
{
    // The start time is read as ISO 8601 with milliseconds and shown in local time, in the
    // locale's short form.
    QMessageBox box(QMessageBox::Question, ApplicationTitle(QFileInfo(QCoreApplication::applicationFilePath()).fileName()),
                    TFichePrincipale::tr("Undo the pass started %1 with the formula %2 (%3 renames)?")
                        .arg(QLocale().toString(QDateTime::fromString(question.started, Qt::ISODateWithMs).toLocalTime(),
                                                QLocale::ShortFormat),
                             question.formula.isEmpty() ? TFichePrincipale::tr("(none: an undo)") : question.formula)
                        .arg(question.renames),
                    QMessageBox::NoButton, parent);
    box.setInformativeText(TFichePrincipale::tr("The log shows what the undo will do. Journal: %1")
                               .arg(QDir::toNativeSeparators(question.journal)));
    QPushButton* undo = box.addButton(TFichePrincipale::tr("Undo the pass"), QMessageBox::AcceptRole);
    QPushButton* other = box.addButton(TFichePrincipale::tr("Choose another journal..."), QMessageBox::ActionRole);
    box.addButton(QMessageBox::Cancel);
    // Cancel is the default, so Enter alone undoes nothing.
    box.setDefaultButton(QMessageBox::Cancel);
    box.exec();
    // Anything but the two added buttons, including the Cancel button or a box closed with Escape,
    // reads as Cancel.
    if (box.clickedButton() == undo)
        return TFichePrincipale::UndoAnswer::Undo;
    if (box.clickedButton() == other)
        return TFichePrincipale::UndoAnswer::ChooseAnother;
    return TFichePrincipale::UndoAnswer::Cancel;
}

QString Caption()
{
    // Only the major and minor numbers show: a third part of LUMERAN_VERSION is dropped, and a
    // missing minor shows as 0.
    const QVersionNumber version = QVersionNumber::fromString(QStringLiteral(LUMERAN_VERSION));
    return QStringLiteral(":: Lumeran :: %1").arg(QStringLiteral("V%1.%2").arg(version.majorVersion()).arg(version.minorVersion()));
}

bool IsPlainEnter(const QKeyEvent* event)
{
    // Return or the keypad's Enter; the keypad modifier is not in the mask, so keypad Enter still
    // counts as plain.
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    return enter && !(event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
}

void SetBackground(QWidget* widget)
{
    // Sets the Window colour role and turns on auto-fill, without which a child widget does not
    // paint its own background.
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, kWindowColour);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

} // namespace

TFichePrincipale::TFichePrincipale(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("FichePrincipale"));
    QFont windowFont;
    // Where Tahoma is missing, a condensed face comes closest to its narrow letters.
    windowFont.setFamilies({QStringLiteral("Tahoma"), QStringLiteral("DejaVu Sans Condensed")});
    // A pixel size, the same unit as the fixed geometry placeControls gives every widget.
    windowFont.setPixelSize(11);
    setFont(windowFont);
    SetBackground(this);
    setWindowIcon(ProgramIcon());

    GroupBox1 = new QGroupBox(tr(" LDAP Directory "), this);
    GroupBox2 = new QGroupBox(tr(" LDAP Data "), this);
    ProgressBar = new ProgressBarWidget(this);
    Panel1 = new QFrame(this);
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Panel1->setLineWidth(1);
    // The two groups and the panel each paint the window colour themselves.
    for (QWidget* band : {static_cast<QWidget*>(GroupBox1), static_cast<QWidget*>(GroupBox2),
                          static_cast<QWidget*>(Panel1)})
        SetBackground(band);

    EServeur = new QLineEdit(GroupBox1);
    SEPort = new PortSpinBox(GroupBox1);
    SEPort->setValue(kDefaultPort);
    CBScope = new ScopeComboBox(GroupBox1);
    CBScope->addItems(kScopeItems);
    CBScope->setCurrentIndex(kDefaultScope);
    EBase = new QLineEdit(GroupBox1);
    EFiltre = new QLineEdit(DefaultFilter(), GroupBox1);
    CBCN = new FormulaComboBox(GroupBox1);
    // Typed formulas never join the preset list; the completer fills in a preset inline, ignoring
    // letter case and keeping the presets in their given order.
    CBCN->setInsertPolicy(QComboBox::NoInsert);
    CBCN->addItems(FormulaPresets());
    auto* completer = new QCompleter(CBCN->model(), CBCN);
    completer->setCaseSensitivity(Qt::CaseInsensitive);
    completer->setCompletionMode(QCompleter::InlineCompletion);
    completer->setModelSorting(QCompleter::UnsortedModel);
    CBCN->setCompleter(completer);
    // The box shows what was typed: leaving it must not swap the text for a preset
    // that differs only in letter case.
    QObject::disconnect(CBCN->lineEdit(), &QLineEdit::editingFinished, CBCN, nullptr);
    // The index goes to -1 first, so no preset is current, and only then is the default formula
    // written into the edit.
    CBCN->setCurrentIndex(-1);
    CBCN->setEditText(DefaultFormula());

    Memo = new LogViewWidget(GroupBox2);
    Memo->setAccessibleName(tr("Log"));
    Memo->setAccessibleDescription(tr("The record lines a search found and the result lines of each pass; "
                                      "they can be edited between commands."));

    BtnRechercher = new GlowButton(Panel1);
    BtnRechercher->setText(tr("Find"));
    btnRenommer = new GlowButton(Panel1);
    btnRenommer->setText(tr("Rename CN with specified formula"));
    BtnApercu = new GlowButton(Panel1);
    BtnApercu->setText(tr("Pre&view"));
    BtnAnnuler = new GlowButton(Panel1);
    BtnAnnuler->setText(tr("&Undo a pass..."));

    // Object names are set before the addLabel calls below, which name each label after its field.
    const std::pair<QWidget*, const char*> names[] = {
        {GroupBox1, "GroupBox1"}, {GroupBox2, "GroupBox2"}, {Panel1, "Panel1"},        {EServeur, "EServeur"},
        {SEPort, "SEPort"},       {CBScope, "CBScope"},     {EBase, "EBase"},          {EFiltre, "EFiltre"},
        {CBCN, "CBCN"},           {Memo, "Memo"},           {ProgressBar, "ProgressBar"}, {BtnRechercher, "BtnRechercher"},
        {btnRenommer, "btnRenommer"}, {BtnApercu, "BtnApercu"}, {BtnAnnuler, "BtnAnnuler"},
    };
    for (const auto& [widget, name] : names)
        widget->setObjectName(QString::fromLatin1(name));
    ProgressBar->setAccessibleName(tr("Progress"));
    // The '&' that marks a mnemonic is dropped from the spoken name.
    for (GlowButton* button : buttons())
        button->setAccessibleName(QString(button->text()).remove(u'&'));

    addLabel(EServeur, tr("Server"));
    addLabel(SEPort, tr("Port"));
    addLabel(CBScope, tr("Scope"));
    addLabel(EBase, tr("Base"));
    addLabel(EFiltre, tr("Filter"));
    addLabel(CBCN, tr("CN formula"));

    // Tab goes through the four buttons, then the six fields in reading order, then the log.
    QWidget::setTabOrder(BtnRechercher, btnRenommer);
    QWidget::setTabOrder(btnRenommer, BtnApercu);
    QWidget::setTabOrder(BtnApercu, BtnAnnuler);
    QWidget::setTabOrder(BtnAnnuler, EServeur);
    QWidget::setTabOrder(EServeur, SEPort);
    QWidget::setTabOrder(SEPort, CBScope);
    QWidget::setTabOrder(CBScope, EBase);
    QWidget::setTabOrder(EBase, EFiltre);
    QWidget::setTabOrder(EFiltre, CBCN);
    QWidget::setTabOrder(CBCN, Memo);

    // The drop-down views of both combo boxes go through eventFilter, so an Enter that closes a
    // list does not also click Find.
    for (QComboBox* box : {static_cast<QComboBox*>(CBScope), CBCN}) {
        QAbstractItemView* list = box->view();
        list->installEventFilter(this);
        dropDownLists_.append(list);
    }
    // Keys reach the focused inner line edit of a combo or spin box, so that edit is filtered as
    // well as the field itself.
    for (QWidget* field : {static_cast<QWidget*>(EServeur), static_cast<QWidget*>(SEPort),
                           static_cast<QWidget*>(CBScope), static_cast<QWidget*>(EBase),
                           static_cast<QWidget*>(EFiltre), static_cast<QWidget*>(CBCN)}) {
        field->installEventFilter(this);
        if (auto* edit = field->findChild<QLineEdit*>())
            edit->installEventFilter(this);
    }
    for (GlowButton* button : buttons())
        button->installEventFilter(this);

    // Escape is live only while a command runs: setInputsLocked turns it on and off.
    stopKey_ = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    stopKey_->setContext(Qt::WindowShortcut);
    stopKey_->setEnabled(false);
    connect(stopKey_, &QShortcut::activated, this, &TFichePrincipale::requestStop);

    connect(BtnRechercher, &QPushButton::clicked, this, &TFichePrincipale::BtnRechercherClick);
    connect(btnRenommer, &QPushButton::clicked, this, &TFichePrincipale::btnRenommerClick);
    connect(BtnApercu, &QPushButton::clicked, this, &TFichePrincipale::BtnApercuClick);
    connect(BtnAnnuler, &QPushButton::clicked, this, &TFichePrincipale::BtnAnnulerClick);

    // The window is centred on the screen's available area once it has its design size.
    resize(kDesignWidth, kDesignHeight);
    placeControls(); // a hidden window gets its resize event only when shown
    if (const QScreen* screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
    // Runs after the captions are set, since it reads each button's text.
    keepFirstMnemonicOnly();
    BtnRechercher->setFocus();

    // Last, once every widget FormCreate fills exists.
    FormCreate();
}

QLabel* TFichePrincipale::addLabel(QWidget* field, const QString& text)
{
    // The label shares the field's parent, so placeLabels can place it in the same coordinates as
    // the field's geometry.
    auto* label = new QLabel(text, field->parentWidget());
    label->setObjectName(field->objectName() + QStringLiteral("Label"));
    // A screen reader names the field by its label.
    label->setBuddy(field);
    field->setAccessibleName(text);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setTextFormat(Qt::PlainText);
    // Recorded for placeLabels and labelOf; the label gets its place only in placeLabels, once the
    // field has its geometry.
    labelledFields_.append({field, label});
    return label;
}

// A linear search of the labelled fields; nullptr for a field that addLabel never saw.
QLabel* TFichePrincipale::labelOf(const QWidget* field) const
{
    for (const LabelledField& entry : labelledFields_) {
        if (entry.field == field)
            return entry.label;
    }
    return nullptr;
}

void TFichePrincipale::FormCreate()
{
    setWindowTitle(Caption());

    attachLogStyler();

    const QString server = GetDefaultServer();
    EServeur->setText(server);

    // Fills the three domain globals for the server just shown; ProposedBase below is given the DN
    // this call leaves in DomainDN.
    GetPrimaryDomain(server, DomainNetbiosName, DomainDnsName, DomainDN);

    EBase->setText(ProposedBase(DomainDN));
}

void TFichePrincipale::attachLogStyler()
{
    // Created for the first window only; each later call reuses the same styler.
    if (!LogStyler)
        LogStyler = std::make_unique<TAdvTovrinLogMemoStyler>();
    Memo->setStyler(LogStyler.get());
}

// Holds the window still while a command runs: the inputs, the buttons and the log take
// nothing from the user (the command has taken what it works on), the window keeps
// painting, and Escape asks a pass to stop. Everything comes back when the command ends,
// however it ends, and the focus returns where it was.
class TFichePrincipale::CommandScope {
public:
    // The focus is taken before the inputs are locked, since disabling the focused field moves
    // focus elsewhere.
    explicit CommandScope(TFichePrincipale& window)
        : window_(window), focus_(QApplication::focusWidget())
    {
        window_.commandRunning_ = true;
        // A stop asked before this command started is forgotten.
        window_.stopRequested_ = false;
        window_.setInputsLocked(true);
    }
    ~CommandScope()
    {
        window_.setInputsLocked(false);
        window_.commandRunning_ = false;
        // Focus returns only if the widget still exists (the QPointer goes null when it is
        // deleted), is enabled and the window is shown.
        if (focus_ && focus_->isEnabled() && window_.isVisible())
            focus_->setFocus();
    }
    CommandScope(const CommandScope&) = delete;
    CommandScope& operator=(const CommandScope&) = delete;

private:
    TFichePrincipale& window_;
    QPointer<QWidget> focus_;
};

// While locked, every input field and button is disabled and the log is read-only; the Escape
// shortcut goes the other way and is live only then.
void TFichePrincipale::setInputsLocked(bool locked)
{
    for (QWidget* control : {static_cast<QWidget*>(EServeur), static_cast<QWidget*>(SEPort),
                             static_cast<QWidget*>(CBScope), static_cast<QWidget*>(EBase),
                             static_cast<QWidget*>(EFiltre), static_cast<QWidget*>(CBCN)})
        control->setEnabled(!locked);
    for (GlowButton* button : buttons())
        button->setEnabled(!locked);
    Memo->setReadOnly(locked);
    stopKey_->setEnabled(locked);
}

void TFichePrincipale::requestStop()
{
    // Outside a command the request is dropped, so no stale stop reaches the next command.
    if (commandRunning_)
        stopRequested_ = true;
}

void TFichePrincipale::closeEvent(QCloseEvent* event)
{
    // Closed during a pass: the pass stops (every rename sent is answered and written),
    // then the window closes.
    if (commandRunning_) {
        // The close is refused now and done by runCommand once the command returns; the stop flag
        // lets a pass end early.
        requestStop();
        closeWhenDone_ = true;
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

void TFichePrincipale::BtnRechercherClick()
{
    // false: a failed search leaves the progress bar where it stood.
    runCommand([this] {
        EventLoopPump pump;
        // The inputs are a callback, read only when RunSearchCommand calls it.
        RunSearchCommand(
            [this] {
                return SearchInputs{EServeur->text(), SEPort->value(), EFiltre->text(), EBase->text(),
                                    CBScope->currentIndex()};
            },
            *Memo, *ProgressBar, pump);
    }, false);
}

void TFichePrincipale::btnRenommerClick()
{
    runCommand([this] {
        // Taken once, at the click: the pass renames what the window showed then.
        const RenameInputs inputs{EServeur->text(), CBCN->currentText(), LinesOf(*Memo)};
        EventLoopPump pump;
        RenameOptions options;
        options.pump = &pump;
        options.inFlight = renamesInFlight_;
        // Polled by the pass; Escape or a close sets the flag through requestStop.
        options.stopRequested = [this] { return stopRequested_; };
        const PassSummary summary = RunJournaledRename({}, inputs, *Memo, *ProgressBar, options);
        // No summary line for an empty log, where the pass had nothing to rename.
        if (!inputs.lines.isEmpty())
            Memo->append(SummaryLine(summary, PassKind::Rename));
        // The pass stopped at a line its journal could not keep; every outcome is in the log.
        if (!summary.journalError.isEmpty())
            throw std::runtime_error(summary.journalError.toStdString());
    });
}

void TFichePrincipale::BtnApercuClick()
{
    runCommand([this] {
        const RenameInputs inputs{EServeur->text(), CBCN->currentText(), LinesOf(*Memo)};
        // An empty log previews nothing and writes no summary.
        if (inputs.lines.isEmpty())
            return;
        EventLoopPump pump;
        ClashPredictor clashes(inputs.server);
        RenameOptions options;
        options.dryRun = true;
        options.clashes = &clashes;
        options.pump = &pump;
        options.stopRequested = [this] { return stopRequested_; };
        const PassSummary summary = RunRenameCommand(inputs, *Memo, *ProgressBar, options);
        QString line = SummaryLine(summary, PassKind::Preview);
        // A server the predictor could not reach is named by its system message, and the line says
        // no failure is predicted.
        if (const std::optional<HRESULT> unreachable = clashes.unreachable())
            line += u' ' + tr("The server cannot be reached (%1): no failure is predicted.")
                               .arg(GetSystemMessage(quint32(*unreachable)));
        Memo->append(line);
    });
}

void TFichePrincipale::BtnAnnulerClick()
{
    // Starts from the last pass found in the default journal directory. When none is found, or
    // undoJournal answers that another journal is wanted, the user picks a file, and an empty
    // choice ends the command.
    runCommand([this] {
        const QString directory = DefaultJournalDirectory();
        std::optional<QString> journal = LastPassToUndo(directory);
        for (;;) {
            if (!journal) {
                // undoPrompts_.chooseJournal, when set, takes the place of the file dialog.
                const QString chosen = undoPrompts_.chooseJournal ? undoPrompts_.chooseJournal(directory)
                    : QFileDialog::getOpenFileName(this, tr("Undo a pass from its journal"), directory,
                                                   tr("Rename journals (*.journal);;All files (*)"));
                if (chosen.isEmpty())
                    return;
                journal = chosen;
            }
            if (undoJournal(*journal))
                return;
            journal.reset();
        }
    });
}

// Returns false only when the user asks for another journal, and true when the undo ran, was
// cancelled or its preview was stopped. An unreadable file, text not in its encoding and a journal
// that WhyNotUndone refuses all throw, and runCommand shows the message.
bool TFichePrincipale::undoJournal(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error(tr("Cannot read %1").arg(QDir::toNativeSeparators(path)).toStdString());
    // Read as the command line reads it: a journal saved again by a Windows tool too.
    const DecodedText text = DecodeTextFile(file.readAll());
    // Any fault refuses the whole file before anything is parsed.
    if (text.badLine > 0)
        throw std::runtime_error(tr("%1, line %2: not text in the file's encoding, nothing undone")
                                     .arg(QDir::toNativeSeparators(path))
                                     .arg(text.badLine)
                                     .toStdString());
    const ParsedJournal journal = ParseJournal(text.text);
    // The reason carries a %1 that the journal's path fills.
    if (const QString why = WhyNotUndone(journal); !why.isEmpty())
        throw std::runtime_error(why.arg(QDir::toNativeSeparators(path)).toStdString());
    // A cut last line is only noted in the log; the undo still goes ahead.
    if (journal.lastLineCut)
        Memo->append(QStringLiteral("// ")
                     + tr("The last line of %1 is cut short, as when its pass ends while writing it: it is read as "
                          "far as it goes (an outcome cut short counts as none, and its object is looked up).")
                           .arg(QDir::toNativeSeparators(path)));
    // The server the pass renamed on, as its journal names it.
    const QString server = journal.server ? *journal.server : EServeur->text();
    // The absolute path names the journal being undone, both in the question and for
    // RunJournaledUndo.
    const QString undoOf = QFileInfo(path).absoluteFilePath();

    EventLoopPump pump;
    UndoOptions options;
    options.pump = &pump;
    options.inFlight = renamesInFlight_;
    options.stopRequested = [this] { return stopRequested_; };
    // The same options serve this preview and the real undo below; only dryRun changes between
    // them.
    options.dryRun = true;
    const PassSummary preview = RunUndoCommand(server, journal, *Memo, *ProgressBar, options);
    Memo->append(SummaryLine(preview, PassKind::UndoPreview));
    // A preview stopped by Escape or a close asks nothing and undoes nothing.
    if (preview.stopped)
        return true;

    const UndoQuestion question{undoOf, journal.started, journal.formula, int(journal.renames.size())};
    // undoPrompts_.confirm, when set, takes the place of the message box.
    const UndoAnswer answer = undoPrompts_.confirm ? undoPrompts_.confirm(question) : askUndo(this, question);
    if (answer == UndoAnswer::ChooseAnother)
        return false;
    if (answer == UndoAnswer::Cancel)
        return true;

    options.dryRun = false;
    // Its journal error is thrown only after the summary is in the log, so the error box comes
    // after the written outcome.
    const PassSummary summary = RunJournaledUndo({}, undoOf, server, journal, *Memo, *ProgressBar, options);
    Memo->append(SummaryLine(summary, PassKind::Undo));
    if (!summary.journalError.isEmpty())
        throw std::runtime_error(summary.journalError.toStdString());
    return true;
}

QList<GlowButton*> TFichePrincipale::buttons() const
{
    // Window order: keepFirstMnemonicOnly and clickButtonByMnemonic give a shared accelerator to
    // the first button in this list.
    return {BtnRechercher, btnRenommer, BtnApercu, BtnAnnuler};
}

void TFichePrincipale::runCommand(const std::function<void()>& command, bool isPass)
{
    // A second command while one runs is ignored, even if an event pumped during the first asks
    // for it.
    if (commandRunning_)
        return;
    QString error;
    {
        // The scope ends before the error box opens, so the box shows over an unlocked window with
        // Escape off again.
        const CommandScope scope(*this);
        try {
            command();
        } catch (const std::exception& escaped) {
            // Only std::exception is caught, and one with an empty message shows no box.
            error = QString::fromUtf8(escaped.what());
            // A pass that ended early leaves no share of the bar behind its error box.
            if (isPass) {
                ProgressBar->setPosition(0);
                ProgressBar->repaintNow();
            }
        }
    }
    if (!error.isEmpty())
        ShowErrorBox(this, error);
    // A close refused during the command is carried out now, with the flag cleared first.
    if (std::exchange(closeWhenDone_, false))
        close();
}

void TFichePrincipale::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeControls();
}

// At 900 by 500 the directory group takes rows 0 to 96, the panel rows 479 to 499, the bar rows
// 463 to 478, and the data group the 366 rows between.
void TFichePrincipale::placeControls()
{
    const int w = width();
    const int h = height();
    GroupBox1->setGeometry(0, 0, w, kGroupBox1Height);
    Panel1->setGeometry(0, h - kPanelHeight, w, kPanelHeight);
    ProgressBar->setGeometry(0, h - kPanelHeight - kProgressBarHeight, w, kProgressBarHeight);
    GroupBox2->setGeometry(0, kGroupBox1Height, w,
                           std::max(0, h - kGroupBox1Height - kPanelHeight - kProgressBarHeight));

    EServeur->setGeometry(72, 16, 409, 21);
    SEPort->setGeometry(520, 12, 121, 22);
    CBScope->setGeometry(696, 12, 145, 22);
    EBase->setGeometry(72, 43, 409, 21);
    // Only the filter stretches: at width 900 it is 900 - 12 - 520 = 368 px, and std::max keeps a
    // width at zero in a window narrower than that.
    EFiltre->setGeometry(520, 40, std::max(0, w - kFilterRightMargin - 520), 21);
    CBCN->setGeometry(72, 70, 409, 21);

    // The log view fills the group below its caption line, inside its frame.
    const int captionHeight = GroupBox2->fontMetrics().height();
    // Inset 2 px on each side and set below the caption's font height: with a captionHeight of 13
    // and a group 366 high, the log is 349 high.
    Memo->setGeometry(2, captionHeight + 2, std::max(0, GroupBox2->width() - 4),
                      std::max(0, GroupBox2->height() - captionHeight - 4));

    BtnRechercher->setGeometry(2, 0, 85, 21);
    btnRenommer->setGeometry(88, 0, 244, 21);
    BtnApercu->setGeometry(333, 0, 85, 21);
    BtnAnnuler->setGeometry(419, 0, 130, 21);

    // Labels follow the fields they stand beside, so they are placed last.
    placeLabels();
}

void TFichePrincipale::placeLabels()
{
    for (const LabelledField& entry : labelledFields_) {
        const QSize size = entry.label->sizeHint();
        const QRect field = entry.field->geometry();
        // The label's right edge sits kLabelGap px left of the field, centred on it: a field at x
        // 72 with a 40 px label puts the label at x 28.
        entry.label->setGeometry(field.left() - kLabelGap - size.width(),
                                 field.top() + (field.height() - size.height()) / 2, size.width(), size.height());
    }
}

// Both French captions carry "&R"; the accelerator belongs to the first button in
// window order that carries it, so a later one gives its shortcut up.
void TFichePrincipale::keepFirstMnemonicOnly()
{
    QList<QKeySequence> taken;
    for (GlowButton* button : buttons()) {
        const QKeySequence mnemonic = QKeySequence::mnemonic(button->text());
        if (mnemonic.isEmpty())
            continue;
        // An empty key sequence takes the later button's shortcut away.
        if (taken.contains(mnemonic))
            button->setShortcut(QKeySequence());
        else
            taken.append(mnemonic);
    }
}

// The key is paired with Alt and compared with each button's mnemonic in window order, and the
// first match is clicked; false lets the key press go on to the button.
bool TFichePrincipale::clickButtonByMnemonic(int key)
{
    const QKeySequence pressed(QKeyCombination(Qt::AltModifier, Qt::Key(key)));
    for (GlowButton* button : buttons()) {
        if (QKeySequence::mnemonic(button->text()) == pressed) {
            button->click();
            return true;
        }
    }
    return false;
}

bool TFichePrincipale::eventFilter(QObject* watched, QEvent* event)
{
    // An open drop-down list closes on Enter before the key press itself arrives,
    // and the press then goes to the box: it must not click the search button.
    if (dropDownLists_.contains(watched)) {
        // Both the shortcut check that comes before a key press and the press itself are watched,
        // since the list may close on the first.
        if ((event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress)
            && IsPlainEnter(static_cast<QKeyEvent*>(event))) {
            // The formula box's list closes on what the box shows: the preset the keys
            // moved to, or else the formula as it was typed.
            enterClosedList_ = event->type() == QEvent::ShortcutOverride;
            // For the formula list the override itself is taken: hidePopup closes the list now,
            // and accepting the override keeps the key from any shortcut.
            if (watched == CBCN->view() && enterClosedList_) {
                CBCN->hidePopup();
                event->accept();
                return true;
            }
        }
        // Every other event of a list goes on unchanged, and the scope box's list closes in its
        // own way.
        return false;
    }

    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    // The flag lasts one key press: whatever the next filtered press is, the flag is read and
    // cleared here.
    const bool listJustClosed = std::exchange(enterClosedList_, false);

    if (buttons().contains(watched)) {
        // A letter alone on a focused button acts as its accelerator.
        const bool bare = !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
        // Any modifier but Shift rules a press out; a single letter or digit is tried as Alt plus
        // that key.
        if (bare && key->text().size() == 1 && key->text().at(0).isLetterOrNumber())
            return clickButtonByMnemonic(key->key());
        return false;
    }

    // Plain Enter on any field runs Find, except the press that follows a list's closing, which is
    // swallowed; either way the press goes no further.
    if (IsPlainEnter(key)) {
        if (!listJustClosed)
            BtnRechercher->click();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace lumeran
