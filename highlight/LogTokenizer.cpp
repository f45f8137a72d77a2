/*
 * Cuts a log line into styled runs and works out what it leaves open for the next line. The line
 * is first split into pieces at spaces: a piece with a URL prefix becomes one URL run, and every
 * other piece goes through the ordered rules of scanPiece, with RunSink merging neighbouring runs.
 * The constructor turns the styler's element styles into keyword, bracket and symbol lists plus
 * ASCII lookup tables. carry reaches the same CarriedState as tokenize, taking a cheaper path when
 * no number or keyword can swallow an opening character. CarriedState is stored on a QTextBlock as
 * an int through toBlockState and fromBlockState.
 */
#include "highlight/LogTokenizer.h"

#include "text/AsciiCase.h"

#include <algorithm>
#include <array>

namespace lumeran {

namespace {

// Only U+0020 splits pieces; a tab stays inside a piece.
constexpr char16_t kSpace = u' ';

bool IsAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

bool IsNumberStart(QChar c)
{
    return IsAsciiDigit(c) || c == u'+' || c == u'-' || c == u'.';
}

bool IsNumberPart(QChar c)
{
    return IsAsciiDigit(c) || c == u'.' || c == u'E' || c == u'e';
}

// An empty prefix never matches, so a styler with no comment delimiter opens no comment. The match
// must fit before end, so a delimiter can never reach across a space into the next piece.
bool StartsWithAt(QStringView text, int at, int end, QStringView prefix)
{
    return !prefix.isEmpty() && end - at >= prefix.size() && text.sliced(at, prefix.size()) == prefix;
}

} // namespace

// For example, an open string of the bracket style ranked 3 becomes 5; fromBlockState maps 5 back
// to string(3), and any value below 1, including -1, back to nothing.
int CarriedState::toBlockState() const
{
    switch (open) {
    case BraceComment:
        return 1;
    case String:
        return 2 + element;
    case Nothing:
        break;
    }
    return 0;
}

CarriedState CarriedState::fromBlockState(int state)
{
    if (state == 1)
        return braceComment();
    if (state >= 2)
        return string(state - 2);
    return nothing();
}

namespace {

// The piece begins with the prefix (given in lower case) once A to Z are lowered.
bool BeginsWithLowered(QStringView piece, QStringView prefix)
{
    if (piece.size() < prefix.size())
        return false;
    for (qsizetype i = 0; i < prefix.size(); ++i) {
        if (AsciiLower(piece[i]) != prefix[i])
            return false;
    }
    return true;
}

} // namespace

bool IsUrlPiece(QStringView piece)
{
    static const std::array<QStringView, 7> prefixes = {
        u"http://", u"https://", u"ftp://", u"nntp://", u"file://", u"mailto:", u"www.",
    };
    return std::any_of(prefixes.cbegin(), prefixes.cend(),
                       [&](QStringView prefix) { return BeginsWithLowered(piece, prefix); });
}

bool OpensOnClick(QStringView piece)
{
    static const std::array<QStringView, 4> prefixes = {u"http://", u"https://", u"mailto:", u"www."};
    return std::any_of(prefixes.cbegin(), prefixes.cend(),
                       [&](QStringView prefix) { return BeginsWithLowered(piece, prefix); });
}

TextSpan UrlPieceAt(QStringView line, int index)
{
    if (index < 0 || index >= line.size() || line[index] == kSpace)
        return {};
    int start = index;
    while (start > 0 && line[start - 1] != kSpace)
        --start;
    int end = index + 1;
    while (end < line.size() && line[end] != kSpace)
        ++end;
    if (!IsUrlPiece(line.sliced(start, end - start)))
        return {};
    return {start, end - start};
}

// Collects runs in line order, merging a run into the previous one of the same style.
class LogTokenizer::RunSink {
public:
    // first_ marks where this sink's runs begin, so a run already in the list before this line is
    // never merged into.
    explicit RunSink(QList<StyledRun>& runs)
        : runs_(runs)
        , first_(runs.size())
    {
    }

    void add(int start, int length, RunStyle style)
    {
        if (length <= 0)
            return;
        if (runs_.size() > first_) {
            StyledRun& last = runs_.last();
            // Runs merge only when they touch and have equal styles, element index included: plain
            // (0,1) followed by plain (1,1) becomes (0,2).
            if (last.style == style && last.start + last.length == start) {
                last.length += length;
                return;
            }
        }
        runs_.append(StyledRun{start, length, style});
    }

private:
    QList<StyledRun>& runs_;
    qsizetype first_;
};

LogTokenizer::LogTokenizer(const TAdvCustomMemoStyler& styler)
    : commentLeft_(styler.MultiCommentLeft)
    , commentRight_(styler.MultiCommentRight)
    , lineComment_(styler.LineComment)
{
    // i is the index into AllStyles that element runs carry.
    for (int i = 0; i < styler.AllStyles.size(); ++i) {
        const TElementStyle& style = styler.AllStyles.at(i);
        switch (style.StyleType) {
        case TStyleType::stKeyword:
            for (const QString& word : style.KeyWords) {
                if (!word.isEmpty())
                    keywords_.append(Keyword{i, word});
            }
            break;
        case TStyleType::stBracket:
            // A bracket is kept only with both characters set; its rank in brackets_ becomes the
            // CarriedState element, while Bracket.element keeps the AllStyles index.
            if (!style.BracketStart.isNull() && !style.BracketEnd.isNull())
                brackets_.append(Bracket{i, style.BracketStart, style.BracketEnd});
            break;
        case TStyleType::stSymbol:
            if (!style.Symbols.isEmpty())
                symbols_.append(Symbols{i, style.Symbols});
            break;
        case TStyleType::stComment:
            // The log rules know only the styler's own comment delimiters.
            break;
        }
    }
    // The closing comment delimiter is left out: only what can open something matters when nothing
    // is open.
    for (const QString& opener : {commentLeft_, lineComment_}) {
        if (!opener.isEmpty())
            openerStarts_.append(opener.front());
    }
    for (const Bracket& bracket : std::as_const(brackets_))
        openerStarts_.append(bracket.start);
    asciiOpenerStart_.fill(false);
    for (QChar c : std::as_const(openerStarts_)) {
        // An opener outside ASCII stays only in openerStarts_, which mayOpen then searches one
        // character at a time.
        if (c.unicode() < asciiOpenerStart_.size())
            asciiOpenerStart_[c.unicode()] = true;
        // Inside a number only its first character meets the rules that open things.
        if (IsNumberPart(c))
            carryNeedsRuns_ = true;
        // Nor inside a keyword, matched without regard to case.
        for (const Keyword& k : std::as_const(keywords_)) {
            // The search starts at 1 because a keyword's first character is met by the opening
            // rules of scanPiece before the keyword rule runs.
            for (qsizetype i = 1; i < k.word.size(); ++i) {
                if (k.word.sliced(i, 1).compare(QStringView(&c, 1), Qt::CaseInsensitive) == 0)
                    carryNeedsRuns_ = true;
            }
        }
    }
    asciiSymbolStyle_.fill(-1);
    // Walking backwards lets the earliest symbol style write last, so the table agrees with the
    // forward search in symbolStyleOf, where the first style holding the character wins.
    for (auto it = symbols_.crbegin(); it != symbols_.crend(); ++it) {
        for (QChar c : it->characters) {
            if (c.unicode() < asciiSymbolStyle_.size())
                asciiSymbolStyle_[c.unicode()] = it->element;
        }
    }
}

int LogTokenizer::symbolStyleOf(QChar c) const
{
    if (c.unicode() < asciiSymbolStyle_.size())
        return asciiSymbolStyle_[c.unicode()];
    for (const Symbols& s : symbols_) {
        if (s.characters.contains(c))
            return s.element;
    }
    return -1;
}

bool LogTokenizer::isSymbol(QChar c) const
{
    return symbolStyleOf(c) >= 0;
}

// Returns the rank among brackets_, not the AllStyles index; the first bracket style with that
// starting character wins.
int LogTokenizer::bracketStyleOpenedBy(QChar c) const
{
    for (qsizetype i = 0; i < brackets_.size(); ++i) {
        if (brackets_.at(i).start == c)
            return int(i);
    }
    return -1;
}

// Keywords are compared without regard to case, and the first in styler order wins.
int LogTokenizer::keywordStyleOf(QStringView word) const
{
    for (const Keyword& k : keywords_) {
        if (k.word.size() == word.size() && word.compare(k.word, Qt::CaseInsensitive) == 0)
            return k.element;
    }
    return -1;
}

namespace {

// Calls piece(start, end, url) for each maximal run of spaces or of other characters, in
// line order, while it returns true; url tells a piece drawn whole as a URL.
template <class Piece>
void ForEachPiece(QStringView line, Piece piece)
{
    // "ab  cd" gives the pieces (0,2), (2,4) and (4,6); a piece of spaces is never a URL.
    const int length = int(line.size());
    int pos = 0;
    while (pos < length) {
        const bool spaces = line[pos] == kSpace;
        int end = pos + 1;
        while (end < length && (line[end] == kSpace) == spaces)
            ++end;
        if (!piece(pos, end, !spaces && IsUrlPiece(line.sliced(pos, end - pos))))
            return;
        pos = end;
    }
}

} // namespace

CarriedState LogTokenizer::validated(CarriedState state) const
{
    // A string of a bracket style the styler does not have reads as nothing open.
    if (state.open == CarriedState::String && (state.element < 0 || state.element >= brackets_.size()))
        return CarriedState::nothing();
    return state;
}

// state and inLineComment carry from piece to piece, so a comment or string also covers the space
// pieces that follow it. A URL piece is drawn as a URL even inside an open string or comment and
// closes neither.
CarriedState LogTokenizer::tokenize(QStringView line, CarriedState state, QList<StyledRun>& runs) const
{
    state = validated(state);
    RunSink sink(runs);
    bool inLineComment = false;
    ForEachPiece(line, [&](int start, int end, bool url) {
        if (url)
            sink.add(start, end - start, RunStyle::url());
        else
            scanPiece(line, start, end, state, inLineComment, sink);
        return true;
    });
    return state;
}

bool LogTokenizer::mayOpen(QChar c) const
{
    // A character can open something only if it is in this table or list.
    return c.unicode() < asciiOpenerStart_.size() ? asciiOpenerStart_[c.unicode()] : openerStarts_.contains(c);
}

CarriedState LogTokenizer::carry(QStringView line, CarriedState state) const
{
    state = validated(state);
    // Most lines hold nothing that could change what is open: one look at each character.
    switch (state.open) {
    case CarriedState::Nothing:
        if (std::none_of(line.begin(), line.end(), [this](QChar c) { return mayOpen(c); }))
            return state;
        break;
    case CarriedState::BraceComment:
        if (commentRight_.isEmpty() || !line.contains(commentRight_.front()))
            return state;
        break;
    case CarriedState::String:
        if (!line.contains(brackets_.at(state.element).end))
            return state;
        break;
    }
    if (carryNeedsRuns_) {
        // Here the runs go to a throwaway list only to get the state tokenize returns.
        QList<StyledRun> runs;
        return tokenize(line, state, runs);
    }
    // A URL piece changes nothing; false from carryThroughPiece stops the walk once a line comment
    // opens.
    ForEachPiece(line, [&](int start, int end, bool url) { return url || carryThroughPiece(line, start, end, state); });
    return state;
}

bool LogTokenizer::carryThroughPiece(QStringView line, int from, int end, CarriedState& state) const
{
    // Limiting the search to the end of the piece makes a closer after a space count only when its
    // own piece is reached, as in scanPiece.
    const QStringView upToEnd = line.first(end);
    int i = from;
    while (i < end) {
        if (state.open == CarriedState::BraceComment) {
            const qsizetype close = commentRight_.isEmpty() ? -1 : upToEnd.indexOf(commentRight_, i);
            if (close < 0)
                return true;
            state = CarriedState::nothing();
            i = int(close + commentRight_.size());
            continue;
        }
        if (state.open == CarriedState::String) {
            const qsizetype close = upToEnd.indexOf(brackets_.at(state.element).end, i);
            if (close < 0)
                return true;
            state = CarriedState::nothing();
            // The closing character belongs to the string, so the scan goes on after it.
            i = int(close + 1);
            continue;
        }
        // Symbols, numbers and keywords are skipped here; that is only sound when carryNeedsRuns_
        // is false.
        const QChar c = line[i];
        if (!mayOpen(c)) {
            ++i;
            continue;
        }
        if (StartsWithAt(line, i, end, commentLeft_)) {
            state = CarriedState::braceComment();
            i += int(commentLeft_.size());
            continue;
        }
        if (StartsWithAt(line, i, end, lineComment_))
            return false;
        const int bracket = bracketStyleOpenedBy(c);
        if (bracket >= 0)
            state = CarriedState::string(bracket);
        ++i;
    }
    return true;
}

// Applies the rules in their order at each position of one piece that is no URL.
void LogTokenizer::scanPiece(QStringView line, int from, int end, CarriedState& state, bool& inLineComment,
                             RunSink& sink) const
{
    // A piece starts a word, and so does each symbol character; a number leaves wordStart true.
    bool wordStart = true;
    int i = from;
    while (i < end) {
        // 1. An open line comment takes the rest of the piece.
        if (inLineComment) {
            sink.add(i, end - i, RunStyle::comment());
            return;
        }
        // 2. An open brace comment runs up to and including its closing delimiter.
        if (state.open == CarriedState::BraceComment) {
            const qsizetype close = commentRight_.isEmpty()
                ? -1
                : line.first(end).indexOf(commentRight_, i);
            // Without its closing delimiter, the comment takes the rest of the piece and stays
            // open for the next piece and line.
            const int stop = close < 0 ? end : int(close + commentRight_.size());
            sink.add(i, stop - i, RunStyle::comment());
            if (close >= 0)
                state = CarriedState::nothing();
            i = stop;
            wordStart = false;
            continue;
        }
        // 3. An open string runs up to and including its closing character.
        if (state.open == CarriedState::String) {
            const Bracket& bracket = brackets_.at(state.element);
            int stop = i;
            // With no closing character in this piece, the string takes the rest of it and stays
            // open past the space.
            while (stop < end && line[stop] != bracket.end)
                ++stop;
            if (stop < end) {
                ++stop;
                state = CarriedState::nothing();
            }
            sink.add(i, stop - i, RunStyle::elementStyle(bracket.element));
            i = stop;
            wordStart = false;
            continue;
        }
        // 4. A brace comment opens.
        if (StartsWithAt(line, i, end, commentLeft_)) {
            sink.add(i, int(commentLeft_.size()), RunStyle::comment());
            i += int(commentLeft_.size());
            state = CarriedState::braceComment();
            wordStart = false;
            continue;
        }
        // 5. A line comment opens.
        if (StartsWithAt(line, i, end, lineComment_)) {
            // i does not move: rule 1 then colours from the delimiter itself to the end of the
            // piece.
            inLineComment = true;
            continue;
        }
        const QChar c = line[i];
        // 6. A string opens; its opening character belongs to it.
        const int bracket = bracketStyleOpenedBy(c);
        if (bracket >= 0) {
            sink.add(i, 1, RunStyle::elementStyle(brackets_.at(bracket).element));
            ++i;
            state = CarriedState::string(bracket);
            wordStart = false;
            continue;
        }
        // 7. A symbol stands alone, and a word starts after it.
        const int symbol = symbolStyleOf(c);
        if (symbol >= 0) {
            sink.add(i, 1, RunStyle::elementStyle(symbol));
            ++i;
            wordStart = true;
            continue;
        }
        if (wordStart) {
            // 8. A number; with a second "." it is cut back before the first one.
            if (IsNumberStart(c)) {
                // Traced for "1.2.3": the dots at 1 and 3 cut the number back to "1". The "." that
                // follows starts ".2.3", which is cut to nothing, so the keyword rule and then
                // plain text take it, and "2.3" stays plain because wordStart is now false. After
                // "12abc", "abc" is still checked as a keyword.
                int stop = i + 1;
                while (stop < end && IsNumberPart(line[stop]))
                    ++stop;
                const QStringView text = line.sliced(i, stop - i);
                const qsizetype firstDot = text.indexOf(u'.');
                if (firstDot >= 0 && text.indexOf(u'.', firstDot + 1) >= 0)
                    stop = i + int(firstDot);
                if (stop > i) {
                    // A sign with no digit after it, as in "-" or "+", is drawn plain.
                    const bool loneSign = stop - i == 1 && (c == u'+' || c == u'-');
                    sink.add(i, stop - i, loneSign ? RunStyle::plain() : RunStyle::number());
                    i = stop;
                    continue;
                }
            }
            // 9. A keyword: the word runs to the next space or symbol character.
            int stop = i + 1;
            // The word ends only at a symbol character, so bracket and comment characters inside
            // it are part of the word that is compared.
            while (stop < end && !isSymbol(line[stop]))
                ++stop;
            const int keyword = keywordStyleOf(line.sliced(i, stop - i));
            if (keyword >= 0) {
                sink.add(i, stop - i, RunStyle::elementStyle(keyword));
                i = stop;
                wordStart = false;
                continue;
            }
        }
        // 10. Plain text.
        sink.add(i, 1, RunStyle::plain());
        ++i;
        wordStart = false;
    }
}

} // namespace lumeran
