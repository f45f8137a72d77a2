// The window's log view: an editable plain-text editor whose lines the commands read
// and append to, coloured by the log styler, with line numbers, a limited undo, plain
// text on the clipboard and web links that open with a click.
#pragma once

#include "commands/CommandPorts.h"

#include <QElapsedTimer>
#include <QList>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTimer>

#include <functional>
#include <memory>

class QMenu;

namespace lumeran {

class LogHighlighter;
class LogViewGutter;
class TAdvCustomMemoStyler;
class UndoDepthLimit;

// Opens the text of a clicked URL piece.
using UrlOpener = std::function<void(const QString& url)>;

// Hands a web or mail address to the desktop's handler (a piece without a scheme,
// "www.", is a web address); any other piece opens nothing (OpensOnClick).
void OpenUrlWithDesktop(const QString& url);

class LogViewWidget : public QPlainTextEdit, public LogLines {
    Q_OBJECT
public:
    static constexpr int kUndoLimit = 100;
    static constexpr int kTabColumns = 4;

    explicit LogViewWidget(QWidget* parent = nullptr);
    ~LogViewWidget() override;

    void clear() override;
    void append(const QString& text) override;
    int count() const override;
    QString line(int index) const override;

    // Colours the lines with the styler from now on; nullptr draws them plain. The
    // view keeps what it needs, the styler may go away afterwards.
    void setStyler(const TAdvCustomMemoStyler* styler);

    // Whether some lines still wait for their colours (the view colours them in slices
    // from the event loop).
    bool colouringPending() const;

    void setUrlOpener(UrlOpener opener);

    // The menu a right click in the text shows, with its entries enabled for the view's
    // state at this moment; the caller owns it.
    std::unique_ptr<QMenu> createLogContextMenu();

    // One number in the gutter: the line it stands for, counted from 1, and the rows it
    // covers, in gutter (and viewport) coordinates.
    struct GutterNumber {
        int line = 0;
        int top = 0;
        int bottom = 0;
    };
    QList<GutterNumber> gutterNumbers() const;
    QWidget* gutter() const;

    // Undo and redo as the view offers them: at most kUndoLimit steps back.
    bool canUndoStep() const;
    bool canRedoStep() const;
    void undoStep();
    void redoStep();

    // "Courier New", or the nearest installed monospace font, at this pixel size.
    static QFont monospaceFont(int pixelSize);

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    QMimeData* createMimeDataFromSelection() const override;
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    bool lastLineIsBelowViewport() const;
    // The scroll bars follow every appended line, yet the screen shows one state of them
    // per frame: within a frame of their last drawing they are drawn once at its end.
    void holdScrollBarsToFrame();
    void setScrollBarUpdates(bool enabled);
    void applyLook();
    void updateGutterWidth();
    void updateGutterArea(const QRect& rect, int dy);
    // Indents (or unindents) by kTabColumns every line the selection touches.
    void shiftSelectedLines(bool indent);
    bool selectionSpansLines() const;
    // The document position of the character under a viewport point, or -1.
    int characterAt(const QPoint& point) const;
    // The URL piece under a viewport point, or an empty text.
    QString urlPieceAt(const QPoint& point) const;
    bool isOwnDrag(const QDropEvent* event) const;

    // Whether an empty document counts as one empty line (a fresh view, or after
    // appending an empty text) or as no line at all (cleared, or emptied by the user).
    bool emptyDocumentIsOneLine_ = true;
    bool appending_ = false;
    bool appendingBelowViewport_ = false;
    // The text area's width is changing with the gutter's.
    bool gutterResizing_ = false;
    LogViewGutter* gutter_ = nullptr;
    UndoDepthLimit* undoLimit_ = nullptr;
    QElapsedTimer sinceScrollBarsDrawn_;
    QTimer scrollBarsFrameEnd_;
    // Where append writes: kept at the end of the text.
    QTextCursor endCursor_;
    std::unique_ptr<LogHighlighter> highlighter_;
    UrlOpener urlOpener_ = OpenUrlWithDesktop;
};

} // namespace lumeran
