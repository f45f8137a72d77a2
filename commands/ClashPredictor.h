// What a dry run knows of the errors a real pass would meet: a rename onto a name its
// container already holds, or of an object that is not there. Reads the directory,
// never writes it; remembers what the pass's earlier renames would have changed.
#pragma once

#include "directory/ObjectAccess.h"

#include <QHash>
#include <QString>

#include <optional>

namespace lumeran {

// Lives for one dry run.
class ClashPredictor {
public:
    explicit ClashPredictor(QString server);

    // The status the real pass's rename of oldDn to newDn would fail with, if it is
    // one of these; nothing when it would be sent and succeed as far as names go.
    // Once the server cannot be reached, predicts nothing more.
    std::optional<HRESULT> predict(const QString& oldDn, const QString& newDn);

    // The status of the failed look-up when the server could not be asked.
    std::optional<HRESULT> unreachable() const { return unreachable_; }

private:
    // Whether a name is taken, as the directory will stand when the rename is sent;
    // nothing when it could not be asked.
    std::optional<bool> exists(const QString& dn);

    QString server_;
    // Names the pass's earlier renames took (true) or freed (false).
    QHash<QString, bool> changed_;
    std::optional<HRESULT> unreachable_;
};

} // namespace lumeran
