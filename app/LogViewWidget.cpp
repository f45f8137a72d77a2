#include "app/LogViewWidget.h"

#include "app/AppendRule.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace lumeran {

LogViewWidget::LogViewWidget(QWidget* parent)
    : QPlainTextEdit(parent)
{
    setLineWrapMode(QPlainTextEdit::NoWrap);
    connect(document(), &QTextDocument::contentsChanged, this, [this] {
        if (!appending_ && document()->isEmpty())
            emptyDocumentIsOneLine_ = false;
    });
}

void LogViewWidget::clear()
{
    QPlainTextEdit::clear();
    emptyDocumentIsOneLine_ = false;
}

void LogViewWidget::append(const QString& text)
{
    const QStringList lines = SplitForAppend(text);
    const bool noLineYet = count() == 0;
    appending_ = true;
    QTextCursor cursor(document());
    cursor.movePosition(QTextCursor::End);
    cursor.beginEditBlock();
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i > 0 || !noLineYet)
            cursor.insertBlock();
        cursor.insertText(lines.at(i));
    }
    cursor.endEditBlock();
    appending_ = false;
    emptyDocumentIsOneLine_ = true;
}

int LogViewWidget::count() const
{
    if (document()->isEmpty() && !emptyDocumentIsOneLine_)
        return 0;
    return document()->blockCount();
}

QString LogViewWidget::line(int index) const
{
    return document()->findBlockByNumber(index).text();
}

} // namespace lumeran
