#include "commands/JournaledLog.h"

#include "commands/AppendRule.h"
#include "commands/ResultLines.h"

namespace lumeran {

void JournaledLog::append(const QString& text)
{
    const QStringList lines = SplitForAppend(text);
    const bool sendsARename = std::any_of(lines.cbegin(), lines.cend(),
                                          [](const QString& line) { return line.startsWith(kMovingPrefix); });
    journal_.write(lines, sendsARename);
    log_.append(text);
}

} // namespace lumeran
