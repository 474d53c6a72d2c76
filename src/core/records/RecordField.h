#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QLoggingCategory>
#include <memory>
#include <optional>

namespace hourbloom {

Q_DECLARE_LOGGING_CATEGORY(lcRecords)

// One field of a stored record: absent, null, or a value. A stored value of the
// wrong kind reads as not set, but is kept and written back unchanged until the
// field is given a value, so nothing another version stored is lost.
template <typename T> class RecordField
{
public:
    RecordField() = default;
    RecordField(T value) : m_value(std::move(value)) {} // NOLINT: a value is the common case
    RecordField(const RecordField& other) : m_value(other.m_value), m_raw(copyOf(other.m_raw)) {}
    RecordField(RecordField&&) noexcept = default;
    RecordField& operator=(const RecordField& other)
    {
        if (this != &other) {
            m_value = other.m_value;
            m_raw = copyOf(other.m_raw);
        }
        return *this;
    }
    RecordField& operator=(RecordField&&) noexcept = default;
    ~RecordField() = default;

    bool has() const { return m_value.has_value(); }
    bool isNull() const { return m_raw.get() == nullMark(); }
    const T& operator*() const { return *m_value; }
    const T* operator->() const { return &*m_value; }
    T valueOr(T fallback) const { return m_value.value_or(std::move(fallback)); }
    const std::optional<T>& optional() const { return m_value; }
    // What was stored when it could not be read; undefined otherwise.
    const QJsonValue& raw() const
    {
        static const QJsonValue undefined(QJsonValue::Undefined);
        return m_raw && !isNull() ? *m_raw : undefined;
    }

    void set(T value)
    {
        m_value = std::move(value);
        m_raw.reset();
    }
    // As `set`, and as `clear`; each tells whether the field changed.
    bool assign(T value)
    {
        if (m_value && *m_value == value) {
            return false;
        }
        set(std::move(value));
        return true;
    }
    // Takes the other field's value, or becomes absent when it has none.
    bool assignFrom(const RecordField& source)
    {
        return source.has() ? assign(*source) : assignAbsent();
    }
    bool assignAbsent()
    {
        if (!m_value && !m_raw) {
            return false;
        }
        clear();
        return true;
    }

    void setNull()
    {
        m_value.reset();
        m_raw = Raw(nullMark());
    }
    void clear()
    {
        m_value.reset();
        m_raw.reset();
    }

    // `parse` turns a JSON value into T, or gives nothing when the value is of the wrong kind.
    template <typename Parse>
    void read(const QJsonObject& record, QLatin1String key, Parse parse, const char* recordName)
    {
        const auto it = record.constFind(key);
        if (it == record.constEnd()) {
            clear();
            return;
        }
        readValue(QJsonValue(*it), key, parse, recordName);
    }

    // The same for a member that is present, with its value.
    template <typename Parse>
    void readValue(const QJsonValue& value, QLatin1String key, Parse parse, const char* recordName)
    {
        clear();
        if (value.isNull()) {
            setNull();
            return;
        }
        std::optional<T> parsed = parse(value);
        if (!parsed) {
            qCWarning(lcRecords).noquote()
                << QStringLiteral(
                       "A %1 has a value of the wrong kind in \"%2\"; it is kept as stored")
                       .arg(QLatin1String(recordName), key);
            m_raw = Raw(new QJsonValue(value));
            return;
        }
        m_value = std::move(parsed);
    }

    template <typename Write> void write(QJsonObject& record, QLatin1String key, Write toJson) const
    {
        if (m_value) {
            record.insert(key, toJson(*m_value));
        } else if (isNull()) {
            record.insert(key, QJsonValue::Null);
        } else if (m_raw) {
            record.insert(key, *m_raw);
        } else {
            record.remove(key);
        }
    }

    friend bool operator==(const RecordField& a, const RecordField& b)
    {
        const QJsonValue* ar = a.m_raw.get();
        const QJsonValue* br = b.m_raw.get();
        const bool bothKept = ar && br && ar != nullMark() && br != nullMark();
        return a.m_value == b.m_value && (bothKept ? *ar == *br : ar == br);
    }

private:
    // A stored null is a mark in place of a kept value: one pointer tells
    // absent, null and kept, and lists of thousands of records stay smaller.
    static const QJsonValue* nullMark()
    {
        static const QJsonValue mark(QJsonValue::Null);
        return &mark;
    }
    struct RawDeleter
    {
        void operator()(const QJsonValue* raw) const
        {
            if (raw != nullMark()) {
                delete raw;
            }
        }
    };
    using Raw = std::unique_ptr<const QJsonValue, RawDeleter>;
    static Raw copyOf(const Raw& raw)
    {
        return Raw(!raw || raw.get() == nullMark() ? raw.get() : new QJsonValue(*raw));
    }

    std::optional<T> m_value;
    // Rare, so kept out of line: lists hold thousands of records, and a
    // QJsonValue in every field would make each record half as big again.
    // Also the null mark.
    Raw m_raw;
};

} // namespace hourbloom
