/*
 * Keeps the requested attribute values of a search's entries, keyed by DN, in a compact encoding.
 * The expected order is begin, then keep for each entry, then pageEnded after each page. take
 * decodes one attribute slot and clears its unread bit. bytes_ tracks the estimated cost against
 * bound_, and an entry's cost is subtracted when take reads it out, when pageEnded rolls its page
 * back, or when clear runs.
 */
#include "directory/platform/ldap/SearchStore.h"

#include "directory/platform/ldap/AttributeValues.h"

#include <QList>
#include <QVarLengthArray>

#include <cstring>
#include <memory>

namespace lumeran::platform::ldapcommon {

namespace {

constexpr qsizetype kDefaultBound = qsizetype(64) << 20;
// What a kept entry costs beside its DN and values: the hash node and two array headers.
constexpr qsizetype kEntryOverhead = 96;
// unread is a quint32 with one bit per attribute, which caps the list at 32 names.
constexpr qsizetype kMostAttributes = 32;

// Written in native byte order; only ReadCount in this process reads it back.
void AppendCount(QByteArray& to, quint32 count)
{
    to.append(reinterpret_cast<const char*>(&count), sizeof count);
}

quint32 ReadCount(const char*& at)
{
    quint32 count = 0;
    std::memcpy(&count, at, sizeof count);
    at += sizeof count;
    return count;
}

// The values of the attribute at index slot of an entry's encoded values.
QVariant DecodeSlot(const QByteArray& encoded, qsizetype slot)
{
    const char* at = encoded.constData();
    for (qsizetype skipped = 0; skipped < slot; ++skipped) {
        for (quint32 n = ReadCount(at); n > 0; --n)
            at += ReadCount(at);
    }
    QList<QByteArrayView> values;
    for (quint32 n = ReadCount(at); n > 0; --n) {
        const quint32 length = ReadCount(at);
        values << QByteArrayView(at, length);
        at += length;
    }
    return ValuesOf(values);
}

} // namespace

SearchStore::SearchStore()
{
    bool ok = false;
    // An unset or unparsable variable gives the default; a negative value falls back through
    // setBound.
    const qlonglong fromEnvironment = qEnvironmentVariable("LUMERAN_SEARCH_STORE_BYTES").toLongLong(&ok);
    setBound(ok ? qsizetype(fromEnvironment) : kDefaultBound);
}

void SearchStore::setBound(qsizetype bytes)
{
    // A bound of 0 keeps nothing, because every cost exceeds it.
    bound_ = bytes >= 0 ? bytes : kDefaultBound;
}

void SearchStore::begin(const QByteArray& uri, const QString& identity, const QByteArrayList& attributes)
{
    // Cleared first, so entries from an earlier search are never served under the new URI or
    // identity.
    clear();
    uri_ = uri;
    identity_ = identity;
    attributes_ = attributes.mid(0, kMostAttributes);
}

void SearchStore::keep(const QByteArray& dn, const WireEntry& entry)
{
    // A duplicate DN keeps the first entry it was given.
    if (attributes_.isEmpty() || dn.isNull() || entries_.contains(dn))
        return;
    // Every value the server returned, per attribute asked for; a name the server
    // returns in another form (such as a range of values) is no value of the name.
    // The values are the library's until the visit returns: each slot is encoded at once.
    QVarLengthArray<QByteArray, 8> found(attributes_.size()); // null: not returned
    entry.forEachAttribute([&](const QByteArray& name, const QList<QByteArrayView>& values) {
        const qsizetype slot = SlotOf(name);
        // Unknown names and a repeat of a slot already filled are skipped.
        if (slot < 0 || !found[slot].isNull())
            return;
        QByteArray& encoded = found[slot];
        // One count per value, plus one for the value count, plus the bytes. For 2 values of 3 and
        // 5 bytes this is 4*3 + 8 = 20.
        qsizetype length = qsizetype(sizeof(quint32)) * (values.size() + 1);
        for (const QByteArrayView value : values)
            length += value.size();
        encoded.reserve(length);
        AppendCount(encoded, quint32(values.size()));
        for (const QByteArrayView value : values) {
            AppendCount(encoded, quint32(value.size()));
            encoded.append(value);
        }
    });

    Entry kept;
    qsizetype size = 0;
    for (const QByteArray& encoded : found)
        size += encoded.isNull() ? qsizetype(sizeof(quint32)) : encoded.size();
    kept.values.reserve(size);
    for (const QByteArray& encoded : found) {
        if (encoded.isNull())
            AppendCount(kept.values, 0);
        else
            kept.values.append(encoded);
    }
    const qsizetype cost = dn.size() + kept.values.size() + kEntryOverhead;
    // Only this entry is dropped; a smaller one later may still fit.
    if (bytes_ + cost > bound_)
        return;
    // Shifting 1 by 32 is undefined, so a full list takes all ones. For 3 attributes the mask is
    // 0b111.
    kept.unread = attributes_.size() == kMostAttributes ? ~quint32(0) : (quint32(1) << attributes_.size()) - 1;
    entries_.insert(dn, std::move(kept));
    bytes_ += cost;
    pageKept_.append(dn);
}

void SearchStore::pageEnded(bool answered)
{
    // Unanswered page: its entries and their cost are removed again.
    if (!answered) {
        for (const QByteArray& dn : std::as_const(pageKept_)) {
            if (const auto entry = entries_.constFind(dn); entry != entries_.cend()) {
                bytes_ -= dn.size() + entry->values.size() + kEntryOverhead;
                entries_.erase(entry);
            }
        }
    }
    pageKept_.clear();
}

qsizetype SearchStore::SlotOf(QByteArrayView name) const
{
    for (qsizetype slot = 0; slot < attributes_.size(); ++slot) {
        if (name.compare(attributes_.at(slot), Qt::CaseInsensitive) == 0)
            return slot;
    }
    return -1;
}

bool SearchStore::serves(const QByteArray& uri, const QString& identity) const
{
    return !entries_.isEmpty() && uri == uri_ && identity == identity_;
}

bool SearchStore::holds(const QByteArray& uri, const QString& identity, const QByteArray& dn) const
{
    return serves(uri, identity) && entries_.contains(dn);
}

bool SearchStore::take(const QByteArray& uri, const QString& identity, const QByteArray& dn,
                       const QString& lowerAttribute, QVariant& value)
{
    if (!serves(uri, identity))
        return false;
    const auto entry = entries_.find(dn);
    if (entry == entries_.end())
        return false;
    // An exact byte match, unlike SlotOf: the name must be the same lower-case form that begin was
    // given.
    const qsizetype slot = attributes_.indexOf(lowerAttribute.toUtf8());
    if (slot < 0)
        return false;
    value = DecodeSlot(entry->values, slot);
    entry->unread &= ~(quint32(1) << slot);
    // After the last unread attribute the entry goes, so a later take of any of its attributes
    // returns false.
    if (entry->unread == 0) {
        bytes_ -= dn.size() + entry->values.size() + kEntryOverhead;
        entries_.erase(entry);
    }
    return true;
}

void SearchStore::forget(const QByteArray& uri)
{
    if (uri == uri_)
        clear();
}

void SearchStore::clear()
{
    // uri_ and identity_ stay, but serves is false while entries_ is empty.
    entries_ = {};
    pageKept_.clear();
    bytes_ = 0;
    attributes_.clear();
}

} // namespace lumeran::platform::ldapcommon
