// The log tokenizer over the window's styler: lines cut into runs carrying what each
// leaves open to the next; the runs cover each line without gap or overlap.
#include "fuzz/FuzzText.h"
#include "highlight/LogTokenizer.h"
#include "highlight/TovrinLogStyler.h"

#include <vector>

using namespace lumeran;
using lumeran::fuzz::Require;

namespace {

const TAdvTovrinLogMemoStyler& Styler()
{
    static const TAdvTovrinLogMemoStyler styler;
    return styler;
}

// The runs of one line, each character's style in the order the runs give them.
std::vector<RunStyle> CheckRuns(QStringView line, const QList<StyledRun>& runs)
{
    std::vector<RunStyle> styles;
    for (qsizetype r = 0; r < runs.size(); ++r) {
        const StyledRun& run = runs.at(r);
        Require(run.start == int(styles.size()), "each run starts where the one before ends");
        Require(run.length > 0, "no empty run");
        Require(r == 0 || !(runs.at(r - 1).style == run.style), "neighbours of one style are merged");
        Require(run.style.kind == RunStyle::Element
                    ? run.style.element >= 0 && run.style.element < Styler().AllStyles.size()
                    : run.style.element == -1,
                "an element run names one of the styler's styles");
        styles.insert(styles.end(), size_t(run.length), run.style);
    }
    Require(styles.size() == size_t(line.size()), "the runs cover the line");
    return styles;
}

// A piece (a run without spaces) is drawn as a URL exactly when UrlPieceAt finds it.
void CheckUrls(QStringView line, const std::vector<RunStyle>& styles)
{
    for (qsizetype start = 0; start < line.size();) {
        if (line[start] == u' ') {
            Require(UrlPieceAt(line, int(start)) == TextSpan{}, "a space is in no URL");
            ++start;
            continue;
        }
        qsizetype end = start;
        while (end < line.size() && line[end] != u' ')
            ++end;
        const bool url = IsUrlPiece(line.sliced(start, end - start));
        const TextSpan piece{int(start), int(end - start)};
        Require(UrlPieceAt(line, int(start)) == (url ? piece : TextSpan{}), "UrlPieceAt at a piece's start");
        Require(UrlPieceAt(line, int(end - 1)) == (url ? piece : TextSpan{}), "UrlPieceAt at a piece's end");
        for (qsizetype i = start; i < end; ++i)
            Require((styles[size_t(i)] == RunStyle::url()) == url, "a URL piece is drawn whole as a URL");
        start = end;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    static const LogTokenizer tokenizer(Styler());
    // The first byte is the block state the first line starts from, -1 to 254: beyond
    // the styler's few states it reads as an open string of a bracket style that is not there.
    CarriedState state = CarriedState::fromBlockState(int(data[0]) - 1);
    const QString text = lumeran::fuzz::FuzzText(data + 1, size - 1);
    for (QStringView line : QStringView(text).split(u'\n')) {
        const StyledRun before{7, 3, RunStyle::number()};
        QList<StyledRun> runs{before};
        const CarriedState next = tokenizer.tokenize(line, state, runs);
        Require(runs.first() == before, "runs are appended after what the list held");
        runs.removeFirst();
        CheckUrls(line, CheckRuns(line, runs));
        Require(CarriedState::fromBlockState(next.toBlockState()) == next, "the carried state survives a block state");
        QList<StyledRun> again;
        Require(tokenizer.tokenize(line, state, again) == next && again == runs, "a line tokenizes the same twice");
        Require(tokenizer.carry(line, state) == next, "reading only what a line leaves open gives the same");
        state = next;
    }
    return 0;
}
