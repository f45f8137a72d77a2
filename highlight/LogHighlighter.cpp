#include "highlight/LogHighlighter.h"

#include <QAbstractTextDocumentLayout>
#include <climits>
#include <QElapsedTimer>
#include <QFont>
#include <QSignalBlocker>
#include <QTextBlock>
#include <QTextDocument>

namespace lumeran {

namespace {

QTextCharFormat FormatFrom(const QColor& text, const QColor& background, TFontStyles style)
{
    QTextCharFormat format;
    format.setForeground(text);
    if (background.isValid())
        format.setBackground(background);
    if (style.testFlag(TFontStyle::Bold))
        format.setFontWeight(QFont::Bold);
    if (style.testFlag(TFontStyle::Italic))
        format.setFontItalic(true);
    if (style.testFlag(TFontStyle::Underline))
        format.setFontUnderline(true);
    if (style.testFlag(TFontStyle::StrikeOut))
        format.setFontStrikeOut(true);
    return format;
}

} // namespace

TCharStyle DefaultUrlStyle()
{
    TCharStyle style;
    style.TextColor = QColor(0, 0, 255);
    style.BkColor = QColor(255, 255, 255);
    style.Style = TFontStyle::Underline;
    return style;
}

QTextCharFormat CharFormatFor(const TCharStyle& style)
{
    return FormatFrom(style.TextColor, style.BkColor, style.Style);
}

QTextCharFormat CharFormatFor(const TElementStyle& style)
{
    return FormatFrom(style.Font.Color, style.BGColor, style.Font.Style);
}

namespace {

// A slice of background colouring stops after this long, so keys and paints between
// slices wait no longer.
constexpr int kSliceMs = 8;
// How many lines a slice colours between looks at its clock.
constexpr int kLinesPerClockCheck = 64;
// After an edit the slices wait this long, counted from the end of the event that made it,
// for a view to draw the edited lines (a drawing starts them at once), so that no slice
// runs between a key and its lines on screen.
constexpr int kSlicesAfterEditMs = 50;

} // namespace

LogHighlighter::LogHighlighter(const TAdvCustomMemoStyler& styler, const TCharStyle& urlStyle,
                               QTextDocument* document)
    : document_(document)
    , tokenizer_(styler)
    , comment_(CharFormatFor(styler.CommentStyle))
    , number_(CharFormatFor(styler.NumberStyle))
    , url_(CharFormatFor(urlStyle))
{
    elements_.reserve(styler.AllStyles.size());
    for (const TElementStyle& style : styler.AllStyles)
        elements_.append(CharFormatFor(style));
    // A document reports its changes only once it has a layout, and then reports those
    // made before along with the next one: they are taken as seen here.
    if (!document->findChild<QAbstractTextDocumentLayout*>(QString(), Qt::FindDirectChildrenOnly)) {
        document->documentLayout();
        document->markContentsDirty(0, document->characterCount());
    }
    connect(document, &QTextDocument::contentsChange, this, &LogHighlighter::documentChanged);
    dirtyEnd_ = document->lastBlock().position();
    slices_.setSingleShot(true);
    connect(&slices_, &QTimer::timeout, this, &LogHighlighter::colourSlice);
    slices_.start(0);
}

LogHighlighter::~LogHighlighter()
{
    if (!document_)
        return;
    for (QTextBlock block = document_->begin(); block.isValid(); block = block.next()) {
        if (!block.layout()->formats().isEmpty())
            block.layout()->clearFormats();
    }
    document_->markContentsDirty(0, documentEnd());
}

int LogHighlighter::documentEnd() const
{
    return document_->characterCount();
}

const QTextCharFormat& LogHighlighter::formatOf(RunStyle style) const
{
    switch (style.kind) {
    case RunStyle::Comment:
        return comment_;
    case RunStyle::Number:
        return number_;
    case RunStyle::Url:
        return url_;
    case RunStyle::Element:
        return elements_.at(style.element);
    case RunStyle::Plain:
        break;
    }
    Q_UNREACHABLE();
}

CarriedState LogHighlighter::stateBefore(const QTextBlock& block) const
{
    const QTextBlock previous = block.previous();
    return previous.isValid() ? CarriedState::fromBlockState(previous.userState()) : CarriedState::nothing();
}

int LogHighlighter::readLine(const QTextBlock& block)
{
    runs_.clear();
    ++linesRead_;
    return tokenizer_.tokenize(block.text(), stateBefore(block), runs_).toBlockState();
}

int LogHighlighter::carriedBy(const QTextBlock& block)
{
    ++linesRead_;
    return tokenizer_.carry(block.text(), stateBefore(block)).toBlockState();
}

bool LogHighlighter::applyRuns(QTextBlock& block, int position)
{
    ranges_.clear();
    for (const StyledRun& run : std::as_const(runs_)) {
        // Plain text keeps the view's own font and colours.
        if (run.style.kind != RunStyle::Plain)
            ranges_.append(QTextLayout::FormatRange{run.start, run.length, formatOf(run.style)});
    }
    QTextLayout* layout = block.layout();
    if (layout->formats() == ranges_)
        return false;
    // One call per line; the layout lays the line out again when it is next drawn.
    layout->setFormats(ranges_);
    changedFrom_ = std::min(changedFrom_, position);
    changedTo_ = std::max(changedTo_, position + block.length());
    return true;
}

void LogHighlighter::reportFormatChanges()
{
    if (changedFrom_ >= changedTo_)
        return;
    // New formats count as a change of the document, which it would otherwise report
    // along with the next edit, as if that edit spanned every recoloured line. The
    // layout hears of them without asking the views to repaint: the lines being drawn
    // are drawn with them, and the others are not on screen.
    const QSignalBlocker quiet(document_->documentLayout());
    document_->markContentsDirty(changedFrom_, std::min(changedTo_, documentEnd()) - changedFrom_);
    changedFrom_ = INT_MAX;
    changedTo_ = 0;
}

void LogHighlighter::recordState(QTextBlock& block, int position, int state)
{
    // Block positions add up (the last block ends at documentEnd()): the document is not
    // asked, which costs a walk of its tree each time.
    const int nextStart = position + block.length();
    if (state != block.userState()) {
        block.setUserState(state);
        // The next line was coloured from what this one left open before.
        if (block.next().isValid())
            dirtyEnd_ = std::max(dirtyEnd_, nextStart);
    }
    stateFrontier_ = nextStart;
    // Nothing left to read: an edit later starts a dirty stretch of its own.
    if (statesSettled())
        dirtyEnd_ = -1;
}

bool LogHighlighter::settle(QTextBlock& block, int position, bool withFormats)
{
    const int state = readLine(block);
    const bool changed = withFormats && applyRuns(block, position);
    if (withFormats && formatFrontier_ == stateFrontier_)
        formatFrontier_ = position + block.length();
    recordState(block, position, state);
    return changed;
}

void LogHighlighter::settleStatesUpTo(const QTextBlock& stop)
{
    QTextBlock block = document_->findBlock(stateFrontier_);
    int position = block.position();
    // A long stretch reads faster from one copy of the whole text than line by line.
    const bool wholeText = qint64(stop.position() - position) * 3 > documentEnd();
    const QString text = wholeText ? document_->toRawText() : QString();
    CarriedState state = stateBefore(block);
    for (; block.isValid() && block != stop && !statesSettled(); block = block.next()) {
        const int length = block.length();
        ++linesRead_;
        state = wholeText ? tokenizer_.carry(QStringView(text).sliced(position, length - 1), state)
                          : tokenizer_.carry(block.text(), state);
        recordState(block, position, state.toBlockState());
        position += length;
    }
}

void LogHighlighter::documentChanged(int from, int removed, int added)
{
    const QTextBlock first = document_->findBlock(from);
    QTextBlock last = document_->findBlock(from + added);
    if (!last.isValid())
        last = document_->lastBlock();
    const QTextBlock after = last.next();

    if (dirtyEnd_ >= from + removed)
        dirtyEnd_ += added - removed;
    else if (dirtyEnd_ > from)
        dirtyEnd_ = from;
    // The line after the edited ones goes too: a joined or split line may keep the
    // state of either of its parts, which says nothing about what the next line saw.
    dirtyEnd_ = std::max(dirtyEnd_, after.isValid() ? after.position() : last.position());
    // The document may report more characters than there are (its last separator).
    dirtyEnd_ = std::min(dirtyEnd_, document_->lastBlock().position());
    stateFrontier_ = std::min(stateFrontier_, first.position());
    formatFrontier_ = std::min(formatFrontier_, first.position());

    // Within one line, the lines below change only if what it leaves open changes.
    if (first != last || (after.isValid() && carriedBy(first) != first.userState()))
        Q_EMIT otherLinesMayChange();
    // The edit's own event may run on long after this: the wait starts once it is over.
    // The view's paint is posted at low priority, behind this.
    if (!slices_.isActive() && !slicesArming_) {
        slicesArming_ = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                slicesArming_ = false;
                if (!slices_.isActive() && colouringPending())
                    slices_.start(kSlicesAfterEditMs);
            },
            Qt::QueuedConnection);
    }
}

bool LogHighlighter::colouringPending() const
{
    return formatFrontier_ < stateFrontier_ || !statesSettled();
}

bool LogHighlighter::colourForDrawing(const QTextBlock& first, const QTextBlock& last)
{
    if (!document_ || !first.isValid() || !last.isValid())
        return false;
    // What the lines above leave open, read from the first line not yet settled; the
    // lines read on the way are coloured later, in slices.
    if (!statesSettled() && stateFrontier_ < first.position())
        settleStatesUpTo(first);
    bool changed = false;
    int position = first.position();
    for (QTextBlock block = first; block.isValid(); block = block.next()) {
        if (!statesSettled() && position == stateFrontier_) {
            changed |= settle(block, position, true);
        } else {
            readLine(block);
            changed |= applyRuns(block, position);
        }
        position += block.length();
        if (block == last)
            break;
    }
    if (formatFrontier_ >= first.position() && formatFrontier_ <= last.position()) {
        formatFrontier_ = last.position() + last.length();
        // Past the settled states every colour was right already.
        stateFrontier_ = std::max(stateFrontier_, formatFrontier_);
    }
    reportFormatChanges();
    if (colouringPending())
        slices_.start(0);
    return changed;
}

void LogHighlighter::colourSlice()
{
    if (!document_)
        return;
    QElapsedTimer clock;
    clock.start();
    int count = 0;
    const auto sliceOver = [&] { return ++count % kLinesPerClockCheck == 0 && clock.elapsed() >= kSliceMs; };
    // The lines whose states are known but whose colours are not.
    QTextBlock block = document_->findBlock(formatFrontier_);
    int position = block.position();
    for (; block.isValid() && formatFrontier_ < stateFrontier_; block = block.next()) {
        readLine(block);
        applyRuns(block, position);
        position += block.length();
        formatFrontier_ = position;
        if (sliceOver()) {
            reportFormatChanges();
            slices_.start(0);
            return;
        }
    }
    formatFrontier_ = stateFrontier_;
    // Then both, until what the lines leave open stops changing.
    block = document_->findBlock(stateFrontier_);
    position = block.position();
    for (; block.isValid() && !statesSettled(); block = block.next()) {
        settle(block, position, true);
        position += block.length();
        if (sliceOver()) {
            reportFormatChanges();
            slices_.start(0);
            return;
        }
    }
    formatFrontier_ = stateFrontier_;
    reportFormatChanges();
}

void LogHighlighter::rehighlight()
{
    if (!document_)
        return;
    int position = 0;
    for (QTextBlock block = document_->begin(); block.isValid(); block = block.next()) {
        block.setUserState(readLine(block));
        applyRuns(block, position);
        position += block.length();
    }
    formatFrontier_ = stateFrontier_ = documentEnd();
    dirtyEnd_ = -1;
    slices_.stop();
    changedFrom_ = INT_MAX;
    changedTo_ = 0;
    document_->markContentsDirty(0, documentEnd());
}

} // namespace lumeran
