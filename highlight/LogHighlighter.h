// Colours a QTextDocument with a styler through the log tokenizer. Each block keeps what
// its line leaves open as its user state. An edit colours nothing by itself: the lines a
// view is about to draw are coloured when it asks (colourForDrawing), the others in short
// slices from the event loop, so a key press costs the visible lines, not the whole log.
#pragma once

#include "highlight/LogTokenizer.h"
#include "highlight/MemoStyler.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QTextCharFormat>
#include <QTextLayout>
#include <QTimer>

#include <climits>

class QTextBlock;
class QTextDocument;

namespace lumeran {

// Blue underlined text on white: how the log view draws URL pieces.
TCharStyle DefaultUrlStyle();

// The character format of a style; a background of clNone sets no background.
QTextCharFormat CharFormatFor(const TCharStyle& style);
QTextCharFormat CharFormatFor(const TElementStyle& style);

class LogHighlighter : public QObject {
    Q_OBJECT
public:
    // Every line of the document waits for its colours from now on.
    LogHighlighter(const TAdvCustomMemoStyler& styler, const TCharStyle& urlStyle, QTextDocument* document);
    // Takes the colours off the document: its text is drawn plain again.
    ~LogHighlighter() override;

    // Colours every line now.
    void rehighlight();

    // Colours the lines from first to last (both included) as they must look now, and
    // returns whether any of them changed. Only the lines from the first one an edit
    // touched are read again: what the lines above leave open is remembered.
    bool colourForDrawing(const QTextBlock& first, const QTextBlock& last);

    // Whether some lines still wait for their colours.
    bool colouringPending() const;

    // How many lines have been read since the highlighter was made.
    qint64 linesRead() const { return linesRead_; }

Q_SIGNALS:
    // An edit may have changed the colours of lines other than the edited one (those
    // below it, or those of a change that spans lines): a view draws its lines again.
    void otherLinesMayChange();

private:
    void documentChanged(int from, int removed, int added);
    // What the line above block leaves open.
    CarriedState stateBefore(const QTextBlock& block) const;
    // Reads the line with what the line above leaves open, into runs_; returns the
    // block state it leaves for the next line.
    int readLine(const QTextBlock& block);
    // The block state the line leaves for the next one, read without its runs.
    int carriedBy(const QTextBlock& block);
    // Hands the runs just read to the line's layout (the block starting at position);
    // returns whether its formats changed.
    bool applyRuns(QTextBlock& block, int position);
    // Tells the document of the lines whose formats changed since the last report.
    void reportFormatChanges();
    // Settles what block, which starts at position, leaves open (the lines above it are
    // settled), colouring it too when asked; moves the frontiers past it. Returns
    // whether its formats changed.
    bool settle(QTextBlock& block, int position, bool withFormats);
    // Keeps state as what block, starting at position, leaves open; moves the state
    // frontier past it.
    void recordState(QTextBlock& block, int position, int state);
    // Settles what the lines from the state frontier up to stop (not included) leave
    // open, without colouring them.
    void settleStatesUpTo(const QTextBlock& stop);
    bool statesSettled() const { return dirtyEnd_ < stateFrontier_; }
    int documentEnd() const;
    void colourSlice();
    const QTextCharFormat& formatOf(RunStyle style) const;

    QPointer<QTextDocument> document_;
    LogTokenizer tokenizer_;
    QTextCharFormat comment_;
    QTextCharFormat number_;
    QTextCharFormat url_;
    QList<QTextCharFormat> elements_;
    QList<StyledRun> runs_;
    QList<QTextLayout::FormatRange> ranges_;

    // Document positions (of block starts, except dirtyEnd_). The lines before
    // formatFrontier_ have their right colours, those before stateFrontier_ their right
    // states (formatFrontier_ <= stateFrontier_). A line that starts after dirtyEnd_ was
    // coloured from the state its line above keeps now; the lines from stateFrontier_ up
    // to dirtyEnd_ may be anything. Once dirtyEnd_ < stateFrontier_, every state is
    // right, and so is every colour from stateFrontier_ on.
    int formatFrontier_ = 0;
    int stateFrontier_ = 0;
    int dirtyEnd_ = 0;
    // The stretch of lines whose formats changed since the last report, if any.
    int changedFrom_ = INT_MAX;
    int changedTo_ = 0;
    QTimer slices_;
    // An edit's wait for the slices is to be armed once its event is over.
    bool slicesArming_ = false;
    qint64 linesRead_ = 0;
};

} // namespace lumeran
