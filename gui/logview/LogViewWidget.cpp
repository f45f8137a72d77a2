#include "gui/logview/LogViewWidget.h"

#include "commands/AppendRule.h"
#include "gui/logview/LogViewGutter.h"
#include "gui/logview/UndoDepthLimit.h"
#include "highlight/LogHighlighter.h"
#include "highlight/LogTokenizer.h"

#include <QContextMenuEvent>
#include <QDesktopServices>
#include <QDropEvent>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QAbstractTextDocumentLayout>
#include <QSignalBlocker>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextLayout>
#include <QScreen>
#include <QScrollBar>
#include <QUrl>

namespace lumeran {

namespace {

// The document starts a new line at a paragraph separator (U+2029) and at its own
// frame marks (U+FDD0, U+FDD1) wherever they stand, and draws a line separator
// (U+2028) as a second row of the same line; inside an appended line they all
// become spaces, so that one append adds exactly the lines the append rule gives,
// each on one row.
bool BreaksALine(QChar c)
{
    return c == QChar::ParagraphSeparator || c == QChar::LineSeparator || c.unicode() == 0xFDD0
        || c.unicode() == 0xFDD1;
}

QString WithoutBlockBreaks(QString line)
{
    for (QChar& c : line) {
        if (BreaksALine(c))
            c = u' ';
    }
    return line;
}

// The selected text as the clipboard takes it: the same text as the selection's document
// fragment gives, without building the fragment (select-all fills the X primary
// selection, which on a long log took longer than a key may).
QString PlainText(QString selected)
{
    for (QChar& c : selected) {
        // Below the no-break space nothing is replaced: most characters stop here.
        if (c.unicode() < QChar::Nbsp)
            continue;
        if (BreaksALine(c))
            c = u'\n';
        else if (c == QChar::Nbsp)
            c = u' ';
    }
    return selected;
}

// The selected text, raw. A copy of the whole text is several times faster per character
// than gathering the selection piece by piece, so a large selection is cut from it.
QString SelectedRawText(const QTextCursor& cursor)
{
    const QTextDocument* document = cursor.document();
    const int start = cursor.selectionStart();
    const int length = cursor.selectionEnd() - start;
    if (qint64(length) * 4 < document->characterCount())
        return cursor.selectedText();
    QString text = document->toRawText();
    text.truncate(start + length);
    text.remove(0, start);
    return text;
}

const QColor kSelectionNavy(0, 0, 128);
const QColor kBorderGrey(128, 128, 128);

// How many of a line's leading spaces and tabs fill at most `columns` columns: what
// an unindent removes.
int LeadingCharactersWithin(const QString& text, int columns, int tabColumns)
{
    int used = 0;
    int count = 0;
    while (count < text.size() && used < columns) {
        const QChar c = text.at(count);
        if (c == u' ')
            used += 1;
        else if (c == u'\t')
            used += tabColumns - used % tabColumns;
        else
            break;
        ++count;
    }
    return count;
}

bool IsCtrlY(const QKeyEvent* event)
{
    return event->key() == Qt::Key_Y
        && (event->modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier;
}

} // namespace

void OpenUrlWithDesktop(const QString& url)
{
    if (!OpensOnClick(url))
        return;
    // "www." has no scheme: it is a web address.
    const QUrl target = QUrl::fromUserInput(url);
    const QString scheme = target.scheme();
    if (scheme == u"http" || scheme == u"https" || scheme == u"mailto")
        QDesktopServices::openUrl(target);
}

QFont LogViewWidget::monospaceFont(int pixelSize)
{
    QFont font;
    font.setFamilies({QStringLiteral("Courier New"), QStringLiteral("Liberation Mono"),
                      QStringLiteral("DejaVu Sans Mono"), QStringLiteral("monospace")});
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    font.setPixelSize(pixelSize);
    return font;
}

LogViewWidget::LogViewWidget(QWidget* parent)
    : QPlainTextEdit(parent)
    , gutter_(new LogViewGutter(this))
    , undoLimit_(new UndoDepthLimit(document(), kUndoLimit))
    , endCursor_(document())
{
    applyLook();
    // Only text taken away empties the view: re-colouring changes formats alone, with
    // as many characters added as removed.
    connect(document(), &QTextDocument::contentsChange, this, [this](int, int removed, int added) {
        if (!appending_ && removed > added && document()->isEmpty())
            emptyDocumentIsOneLine_ = false;
    });
    connect(this, &QPlainTextEdit::blockCountChanged, this, &LogViewWidget::updateGutterWidth);
    scrollBarsFrameEnd_.setSingleShot(true);
    scrollBarsFrameEnd_.setTimerType(Qt::PreciseTimer);
    connect(&scrollBarsFrameEnd_, &QTimer::timeout, this, [this] {
        setScrollBarUpdates(true);
        sinceScrollBarsDrawn_.start();
    });
    connect(this, &QPlainTextEdit::updateRequest, this, &LogViewWidget::updateGutterArea);
    // The view's menu belongs to its text area: a right click on a scroll bar shows none.
    for (QScrollBar* bar : {verticalScrollBar(), horizontalScrollBar()})
        bar->setContextMenuPolicy(Qt::PreventContextMenu);
    updateGutterWidth();
}

LogViewWidget::~LogViewWidget() = default;

void LogViewWidget::applyLook()
{
    setFont(monospaceFont(11));
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setTabChangesFocus(false);
    setTabStopDistance(QFontMetricsF(font()).horizontalAdvance(u' ') * kTabColumns);

    QPalette colours = palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        colours.setColor(group, QPalette::Base, Qt::white);
        colours.setColor(group, QPalette::Text, Qt::black);
        // The selection stays white on navy when the view loses the focus.
        colours.setColor(group, QPalette::Highlight, kSelectionNavy);
        colours.setColor(group, QPalette::HighlightedText, Qt::white);
        // A plain box frame is drawn in this colour.
        colours.setColor(group, QPalette::WindowText, kBorderGrey);
    }
    setPalette(colours);
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(1);

    viewport()->setCursor(Qt::IBeamCursor);
    viewport()->setMouseTracking(true);
}

void LogViewWidget::clear()
{
    QPlainTextEdit::clear();
    emptyDocumentIsOneLine_ = false;
}

void LogViewWidget::append(const QString& text)
{
    holdScrollBarsToFrame();
    const QStringList lines = SplitForAppend(text);
    const bool noLineYet = count() == 0;
    // Below the visible part of the log a new line changes nothing on screen, yet the
    // text layout would still ask for the whole viewport to be repainted: a search that
    // pumps events before each of its thousands of lines would pay that every time.
    const bool offScreen = lastLineIsBelowViewport();
    QAbstractTextDocumentLayout* layout = document()->documentLayout();
    {
        const QSignalBlocker quietLayout(offScreen ? layout : nullptr);
        appending_ = true;
        appendingBelowViewport_ = offScreen;
        // The end cursor follows every change, so it normally stands at the end already:
        // moving a cursor lays its line out again, which long logs notice.
        if (endCursor_.position() != document()->characterCount() - 1)
            endCursor_.movePosition(QTextCursor::End);
        // A command's lines are not the user's edits: Ctrl+Z never takes them away. The
        // user's steps before them go too, as their positions no longer hold.
        document()->setUndoRedoEnabled(false);
        endCursor_.beginEditBlock();
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (i > 0 || !noLineYet)
                endCursor_.insertBlock();
            endCursor_.insertText(WithoutBlockBreaks(lines.at(i)));
        }
        endCursor_.endEditBlock();
        document()->setUndoRedoEnabled(true);
        appending_ = false;
        appendingBelowViewport_ = false;
    }
    emptyDocumentIsOneLine_ = true;
    if (offScreen)
        Q_EMIT layout->documentSizeChanged(layout->documentSize()); // the scroll bars still follow
}

void LogViewWidget::holdScrollBarsToFrame()
{
    if (scrollBarsFrameEnd_.isActive())
        return;
    const qreal rate = screen() ? screen()->refreshRate() : 60.0;
    const int frame = qMax(1, int(1000.0 / (rate > 0 ? rate : 60.0)));
    const qint64 wait = sinceScrollBarsDrawn_.isValid() ? frame - sinceScrollBarsDrawn_.elapsed() : 0;
    if (wait <= 0) {
        sinceScrollBarsDrawn_.start();
        return;
    }
    setScrollBarUpdates(false);
    scrollBarsFrameEnd_.start(int(wait));
}

void LogViewWidget::setScrollBarUpdates(bool enabled)
{
    verticalScrollBar()->setUpdatesEnabled(enabled);
    horizontalScrollBar()->setUpdatesEnabled(enabled);
}

bool LogViewWidget::lastLineIsBelowViewport() const
{
    const QTextBlock last = document()->lastBlock();
    return blockBoundingGeometry(last).translated(contentOffset()).top() > viewport()->height();
}

int LogViewWidget::count() const
{
    if (document()->isEmpty() && !emptyDocumentIsOneLine_)
        return 0;
    return document()->blockCount();
}

QString LogViewWidget::line(int index) const
{
    // Typing and pasting never leave a line separator behind; should one come in by
    // another way, the line is still read as one row, never as two lines glued.
    QString text = document()->findBlockByNumber(index).text();
    text.replace(QChar::LineSeparator, u' ');
    return text;
}

void LogViewWidget::setStyler(const TAdvCustomMemoStyler* styler)
{
    highlighter_.reset();
    if (!styler)
        return;
    highlighter_ = std::make_unique<LogHighlighter>(*styler, DefaultUrlStyle(), document());
    connect(highlighter_.get(), &LogHighlighter::otherLinesMayChange, this, [this] {
        // Lines appended below the viewport change nothing on screen.
        if (!appendingBelowViewport_)
            viewport()->update();
    });
    viewport()->update();
}

bool LogViewWidget::colouringPending() const
{
    return highlighter_ && highlighter_->colouringPending();
}

void LogViewWidget::paintEvent(QPaintEvent* event)
{
    // The lines about to be drawn get their colours first; the highlighter colours the
    // others later. A line outside this paint keeps what it showed: an edit that changes
    // other lines' colours repaints the whole viewport.
    if (highlighter_) {
        const QRect area = event->rect();
        QTextBlock first;
        QTextBlock last;
        QTextBlock block = firstVisibleBlock();
        qreal top = block.isValid() ? blockBoundingGeometry(block).translated(contentOffset()).top() : 0;
        for (; block.isValid() && top <= area.bottom(); block = block.next()) {
            const qreal bottom = top + blockBoundingRect(block).height();
            if (bottom >= area.top() && block.isVisible()) {
                if (!first.isValid())
                    first = block;
                last = block;
            }
            top = bottom;
        }
        highlighter_->colourForDrawing(first, last);
    }
    QPlainTextEdit::paintEvent(event);
}

void LogViewWidget::setUrlOpener(UrlOpener opener)
{
    urlOpener_ = std::move(opener);
}

// A read-only view (while a command runs) offers neither: the log is the command's then.
bool LogViewWidget::canUndoStep() const
{
    return !isReadOnly() && undoLimit_->canUndo();
}

bool LogViewWidget::canRedoStep() const
{
    return !isReadOnly() && undoLimit_->canRedo();
}

void LogViewWidget::undoStep()
{
    if (canUndoStep())
        QPlainTextEdit::undo();
}

void LogViewWidget::redoStep()
{
    if (canRedoStep())
        QPlainTextEdit::redo();
}

std::unique_ptr<QMenu> LogViewWidget::createLogContextMenu()
{
    auto menu = std::make_unique<QMenu>(this);
    const bool selection = textCursor().hasSelection();
    auto add = [this, &menu](const QString& caption, const QKeySequence& keys, bool enabled, auto slot) {
        QAction* action = menu->addAction(caption);
        action->setShortcut(keys);
        action->setShortcutContext(Qt::WidgetShortcut);
        action->setEnabled(enabled);
        connect(action, &QAction::triggered, this, slot);
    };
    // The captions are English whatever the interface language.
    add(QStringLiteral("Undo"), QKeySequence(Qt::CTRL | Qt::Key_Z), canUndoStep(), &LogViewWidget::undoStep);
    add(QStringLiteral("Redo"), QKeySequence(Qt::CTRL | Qt::Key_Y), canRedoStep(), &LogViewWidget::redoStep);
    menu->addSeparator();
    add(QStringLiteral("Copy"), QKeySequence(Qt::CTRL | Qt::Key_C), selection, &QPlainTextEdit::copy);
    add(QStringLiteral("Cut"), QKeySequence(Qt::CTRL | Qt::Key_X), selection && !isReadOnly(), &QPlainTextEdit::cut);
    add(QStringLiteral("Paste"), QKeySequence(Qt::CTRL | Qt::Key_V), canPaste(), &QPlainTextEdit::paste);
    menu->addSeparator();
    add(QStringLiteral("Select All"), QKeySequence(Qt::CTRL | Qt::Key_A), true, &QPlainTextEdit::selectAll);
    return menu;
}

void LogViewWidget::contextMenuEvent(QContextMenuEvent* event)
{
    const std::unique_ptr<QMenu> menu = createLogContextMenu();
    menu->exec(event->globalPos());
    event->accept();
}

QWidget* LogViewWidget::gutter() const
{
    return gutter_;
}

QList<LogViewWidget::GutterNumber> LogViewWidget::gutterNumbers() const
{
    QList<GutterNumber> numbers;
    QTextBlock block = firstVisibleBlock();
    if (!block.isValid())
        return numbers;
    qreal top = blockBoundingGeometry(block).translated(contentOffset()).top();
    const int height = viewport()->height();
    while (block.isValid() && top <= height) {
        const qreal bottom = top + blockBoundingRect(block).height();
        if (block.isVisible())
            numbers.append(GutterNumber{block.blockNumber() + 1, qRound(top), qRound(bottom)});
        top = bottom;
        block = block.next();
    }
    return numbers;
}

void LogViewWidget::updateGutterWidth()
{
    const int width = gutter_->widthFor(blockCount());
    // Setting the margins lays the view out again: only when the width changes.
    if (viewportMargins().left() != width) {
        gutterResizing_ = true;
        setViewportMargins(width, 0, 0, 0);
        gutterResizing_ = false;
    }
    const QRect area = viewport()->geometry();
    gutter_->setGeometry(contentsRect().left(), area.top(), width, area.height());
}

void LogViewWidget::updateGutterArea(const QRect& rect, int dy)
{
    if (dy != 0)
        gutter_->scroll(0, dy);
    else
        gutter_->update(0, rect.y(), gutter_->width(), rect.height());
}

void LogViewWidget::resizeEvent(QResizeEvent* event)
{
    if (gutterResizing_ && lineWrapMode() == NoWrap && event->size().width() != event->oldSize().width()) {
        // The editor lays every line out again when the text area's width changes, which
        // on a long log is most of a key that adds or drops a digit of the line count.
        // Unwrapped lines need no new layout for the gutter's change: when the area widens,
        // or narrows with the widest line laid out still inside it, the scroll range stays
        // what the longest line needs and the text stands where it stood.
        const int width = event->size().width();
        const bool keepLayout = width > event->oldSize().width()
            || document()->documentLayout()->documentSize().width() <= width;
        if (keepLayout) {
            QResizeEvent sameWidth(event->size(), QSize(width, event->oldSize().height()));
            QPlainTextEdit::resizeEvent(&sameWidth);
            updateGutterWidth();
            return;
        }
    }
    QPlainTextEdit::resizeEvent(event);
    updateGutterWidth();
}

bool LogViewWidget::event(QEvent* event)
{
    // Ctrl+Y is this view's redo key: it must reach keyPressEvent before any shortcut.
    if (event->type() == QEvent::ShortcutOverride && IsCtrlY(static_cast<QKeyEvent*>(event))) {
        event->accept();
        return true;
    }
    return QPlainTextEdit::event(event);
}

void LogViewWidget::keyPressEvent(QKeyEvent* event)
{
    if (event->matches(QKeySequence::Undo)) {
        undoStep();
        event->accept();
        return;
    }
    if (event->matches(QKeySequence::Redo) || IsCtrlY(event)) {
        redoStep();
        event->accept();
        return;
    }
    if (isReadOnly()) {
        // Moving, selecting and copying only.
        QPlainTextEdit::keyPressEvent(event);
        return;
    }
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (event->key() == Qt::Key_Tab && modifiers == Qt::NoModifier && selectionSpansLines()) {
        shiftSelectedLines(true);
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_Backtab && (modifiers & ~Qt::ShiftModifier) == Qt::NoModifier) {
        shiftSelectedLines(false);
        event->accept();
        return;
    }
    if (event->matches(QKeySequence::InsertLineSeparator)) {
        // The editor would insert a line separator: a second row under the same line
        // number, which the commands read as one line. Shift+Enter breaks the line
        // like Enter.
        QKeyEvent plainEnter(event->type(), event->key(), event->modifiers() & ~Qt::ShiftModifier,
                             QStringLiteral("\r"), event->isAutoRepeat(), ushort(event->count()));
        QPlainTextEdit::keyPressEvent(&plainEnter);
        event->setAccepted(plainEnter.isAccepted());
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

bool LogViewWidget::selectionSpansLines() const
{
    const QTextCursor cursor = textCursor();
    return cursor.hasSelection()
        && document()->findBlock(cursor.selectionStart()) != document()->findBlock(cursor.selectionEnd());
}

void LogViewWidget::shiftSelectedLines(bool indent)
{
    QTextCursor cursor = textCursor();
    const bool upwards = cursor.position() < cursor.anchor();
    const QTextBlock first = document()->findBlock(cursor.selectionStart());
    QTextBlock last = document()->findBlock(cursor.selectionEnd());
    // A selection that ends at the start of a line leaves that line alone.
    if (last != first && cursor.selectionEnd() == last.position())
        last = last.previous();
    const int firstNumber = first.blockNumber();
    const int lastNumber = last.blockNumber();
    const QString indentText(kTabColumns, u' ');

    cursor.beginEditBlock();
    for (int number = firstNumber; number <= lastNumber; ++number) {
        const QTextBlock block = document()->findBlockByNumber(number);
        QTextCursor edit(block);
        if (indent) {
            edit.insertText(indentText);
        } else {
            const int remove = LeadingCharactersWithin(block.text(), kTabColumns, kTabColumns);
            edit.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor, remove);
            edit.removeSelectedText();
        }
    }
    cursor.endEditBlock();

    if (firstNumber == lastNumber)
        return;
    // The shifted lines stay selected, whole, in the direction they were selected.
    const QTextBlock start = document()->findBlockByNumber(firstNumber);
    const QTextBlock end = document()->findBlockByNumber(lastNumber);
    const int from = start.position();
    const int to = end.position() + end.length() - 1;
    QTextCursor selection(document());
    selection.setPosition(upwards ? to : from);
    selection.setPosition(upwards ? from : to, QTextCursor::KeepAnchor);
    setTextCursor(selection);
}

int LogViewWidget::characterAt(const QPoint& point) const
{
    const QTextCursor hit = cursorForPosition(point);
    const QTextBlock block = hit.block();
    if (!block.isValid() || !block.layout())
        return -1;
    const QTextLayout* layout = block.layout();
    const QPointF inLayout =
        QPointF(point) - blockBoundingGeometry(block).translated(contentOffset()).topLeft() - layout->position();
    const QTextLine textLine = layout->lineForTextPosition(hit.positionInBlock());
    if (!textLine.isValid() || inLayout.y() < textLine.y() || inLayout.y() >= textLine.y() + textLine.height())
        return -1;
    if (inLayout.x() < textLine.x() || inLayout.x() >= textLine.x() + textLine.naturalTextWidth())
        return -1;
    const int index = textLine.xToCursor(inLayout.x(), QTextLine::CursorOnCharacter);
    if (index < 0 || index >= block.length() - 1)
        return -1;
    return block.position() + index;
}

QString LogViewWidget::urlPieceAt(const QPoint& point) const
{
    const int position = characterAt(point);
    if (position < 0)
        return {};
    const QTextBlock block = document()->findBlock(position);
    const QString text = block.text();
    const TextSpan span = UrlPieceAt(text, position - block.position());
    return text.mid(span.start, span.length);
}

void LogViewWidget::mousePressEvent(QMouseEvent* event)
{
    QString url;
    if (event->button() == Qt::LeftButton) {
        const QPoint point = event->position().toPoint();
        const int position = characterAt(point);
        const QTextCursor selection = textCursor();
        const bool inSelection = selection.hasSelection() && position >= selection.selectionStart()
            && position < selection.selectionEnd();
        if (!inSelection)
            url = urlPieceAt(point);
        if (!OpensOnClick(url))
            url.clear();
    }
    // The caret moves as with any click, then the URL opens.
    QPlainTextEdit::mousePressEvent(event);
    if (!url.isEmpty() && urlOpener_)
        urlOpener_(url);
}

void LogViewWidget::mouseMoveEvent(QMouseEvent* event)
{
    QPlainTextEdit::mouseMoveEvent(event);
    // The hand only where a click opens something.
    const bool overLink = OpensOnClick(urlPieceAt(event->position().toPoint()));
    viewport()->setCursor(overLink ? Qt::PointingHandCursor : Qt::IBeamCursor);
}

QMimeData* LogViewWidget::createMimeDataFromSelection() const
{
    auto data = std::make_unique<QMimeData>();
    data->setText(PlainText(SelectedRawText(textCursor())));
    return data.release();
}

bool LogViewWidget::canInsertFromMimeData(const QMimeData* source) const
{
    return source && source->hasText();
}

void LogViewWidget::insertFromMimeData(const QMimeData* source)
{
    if (isReadOnly() || !canInsertFromMimeData(source))
        return;
    QMimeData plain;
    // A pasted line separator breaks the line, as it does in the text it came from.
    QString text = source->text();
    text.replace(QChar::LineSeparator, u'\n');
    plain.setText(text);
    QPlainTextEdit::insertFromMimeData(&plain);
}

bool LogViewWidget::isOwnDrag(const QDropEvent* event) const
{
    const auto* source = qobject_cast<const QWidget*>(event->source());
    return source && (source == this || isAncestorOf(source));
}

void LogViewWidget::dragEnterEvent(QDragEnterEvent* event)
{
    if (isReadOnly() || !isOwnDrag(event)) {
        event->ignore();
        return;
    }
    QPlainTextEdit::dragEnterEvent(event);
}

void LogViewWidget::dragMoveEvent(QDragMoveEvent* event)
{
    if (isReadOnly() || !isOwnDrag(event)) {
        event->ignore();
        return;
    }
    QPlainTextEdit::dragMoveEvent(event);
}

void LogViewWidget::dropEvent(QDropEvent* event)
{
    if (isReadOnly() || !isOwnDrag(event)) {
        event->ignore();
        return;
    }
    QPlainTextEdit::dropEvent(event);
}

} // namespace lumeran
