// Cuts one line of the log view into coloured runs, given what the line above left
// open (a string or a brace comment). Pure: no document, no widget, no drawing.
#pragma once

#include "highlight/MemoStyler.h"

#include <QList>
#include <QStringView>

#include <array>

namespace lumeran {

// What a run of characters is drawn as.
struct RunStyle {
    enum Kind : quint8 { Plain, Comment, Number, Url, Element };
    Kind kind = Plain;
    // Index in the styler's AllStyles when kind is Element, otherwise -1.
    int element = -1;

    static RunStyle plain() { return {}; }
    static RunStyle comment() { return {Comment, -1}; }
    static RunStyle number() { return {Number, -1}; }
    static RunStyle url() { return {Url, -1}; }
    static RunStyle elementStyle(int index) { return {Element, index}; }
    friend bool operator==(RunStyle, RunStyle) = default;
};

struct StyledRun {
    int start = 0;
    int length = 0;
    RunStyle style;
    friend bool operator==(const StyledRun&, const StyledRun&) = default;
};

// What a line leaves open for the next one. A line comment never carries over.
struct CarriedState {
    enum Open : quint8 { Nothing, BraceComment, String };
    Open open = Nothing;
    // Which bracket style's string is open, when open is String: its rank among the
    // styler's bracket styles (0 for the first one).
    int element = -1;

    static CarriedState nothing() { return {}; }
    static CarriedState braceComment() { return {BraceComment, -1}; }
    static CarriedState string(int element) { return {String, element}; }

    // As a QTextBlock user state: 0 nothing, 1 brace comment, 2 + element an open
    // string; -1 (no state yet, the first line) reads as nothing.
    int toBlockState() const;
    static CarriedState fromBlockState(int state);
    friend bool operator==(CarriedState, CarriedState) = default;
};

struct TextSpan {
    int start = 0;
    int length = 0;
    friend bool operator==(TextSpan, TextSpan) = default;
};

// Whether a piece (a run without spaces) is drawn whole as a URL: with A to Z lowered it
// begins with one of http://, https://, ftp://, nntp://, file://, mailto: or www.
bool IsUrlPiece(QStringView piece);

// Whether a click on a URL piece opens it: web addresses and mail only. Pieces come from
// directory values anyone with write access to a user's title can set, so file: URLs,
// UNC paths and every other scheme stay drawn as links but open nothing.
bool OpensOnClick(QStringView piece);

// The URL piece holding the character at index, or an empty span.
TextSpan UrlPieceAt(QStringView line, int index);

class LogTokenizer {
public:
    // Takes what it needs from the styler; the styler may go away afterwards.
    explicit LogTokenizer(const TAdvCustomMemoStyler& styler);

    // Appends to runs the runs of line, which cover it whole, neighbours of the same
    // style merged, and returns what the line leaves open for the next one.
    CarriedState tokenize(QStringView line, CarriedState state, QList<StyledRun>& runs) const;

    // What line leaves open for the next one, exactly as tokenize returns it, without
    // cutting it into runs: what a view reads of the lines above those it draws.
    CarriedState carry(QStringView line, CarriedState state) const;

private:
    struct Bracket {
        int element;
        QChar start;
        QChar end;
    };
    struct Symbols {
        int element;
        QString characters;
    };
    struct Keyword {
        int element;
        QString word;
    };
    class RunSink;

    void scanPiece(QStringView line, int from, int end, CarriedState& state, bool& inLineComment,
                   RunSink& sink) const;
    // The rules of scanPiece that open or close something, over one piece that is no
    // URL; returns false once a line comment opens, after which nothing changes.
    bool carryThroughPiece(QStringView line, int from, int end, CarriedState& state) const;
    bool mayOpen(QChar c) const;
    CarriedState validated(CarriedState state) const;
    int symbolStyleOf(QChar c) const;
    bool isSymbol(QChar c) const;
    int bracketStyleOpenedBy(QChar c) const;
    int keywordStyleOf(QStringView word) const;

    QString commentLeft_;
    QString commentRight_;
    QString lineComment_;
    QList<Bracket> brackets_;
    QList<Symbols> symbols_;
    QList<Keyword> keywords_;
    // The symbol style of each ASCII character, or -1: the quick answer for the
    // characters nearly every log line is made of.
    std::array<int, 128> asciiSymbolStyle_;
    // The first characters of what opens a comment or a string: only where one of them
    // stands can a line open anything.
    QString openerStarts_;
    std::array<bool, 128> asciiOpenerStart_;
    // Whether a number or a keyword may swallow such a character, which then opens
    // nothing: carry has to take the runs' path to know.
    bool carryNeedsRuns_ = false;
};

} // namespace lumeran
