// How lumeran-cli writes to its streams and ends: the exit statuses and the usage error.
#pragma once

#include <QString>

#include <cstdio>

namespace lumeran::cli {

constexpr int kExitSuccess = 0;
// A rename failed, the input could not be read, or an error ended the command.
constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;

// The text in UTF-8, as it is, every character of it (a NUL too). On Windows a stream
// that is a console gets the text as UTF-16 instead, as the console shows it.
void Print(FILE* stream, const QString& text);

// On Windows: the standard streams carry bytes as they are (no CR added before LF, no
// end at Ctrl+Z), like on Linux. Nothing elsewhere. Called once at the start.
void UseBinaryStandardStreams();

// "lumeran-cli: <problem>" and the usage on stderr; returns kExitUsage.
int UsageError(const QString& problem, const QString& usage);

} // namespace lumeran::cli
