/*
 * Implements the frame format and JSON mapping both processes share. EncodeFrame writes a compact
 * JSON body after its decimal byte length and a line feed. TFrameReader::Next cuts that back out
 * of an accumulated buffer, one frame per call, removing what it consumed. The To/From pairs map
 * TRenderAsk and TRenderAnswer fields to keys of the same names, and reading falls back to
 * defaults for keys that are missing.
 */
#include "render/protocol/render_protocol.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace ks::render {

namespace {

// A length line longer than this is no length.
constexpr qsizetype kMaxLengthDigits = 12;

} // namespace

QByteArray EncodeFrame(const QJsonObject& object)
{
    // The length counts UTF-8 bytes, not characters: the compact body {"a":"é"} is 9 characters
    // but 10 bytes, so the frame starts with 10.
    const QByteArray body = QJsonDocument(object).toJson(QJsonDocument::Compact);
    return QByteArray::number(body.size()) + '\n' + body;
}

QJsonObject AskToJson(const TRenderAsk& ask)
{
    return QJsonObject { { QStringLiteral("id"), ask.id }, { QStringLiteral("address"), ask.address },
        { QStringLiteral("cookieFile"), ask.cookieFile }, { QStringLiteral("settleMs"), ask.settleMs },
        { QStringLiteral("limitMs"), ask.limitMs } };
}

TRenderAsk AskFromJson(const QJsonObject& object)
{
    TRenderAsk ask;
    ask.id = object.value(QStringLiteral("id")).toInteger();
    ask.address = object.value(QStringLiteral("address")).toString();
    ask.cookieFile = object.value(QStringLiteral("cookieFile")).toString();
    // toInt falls back to the struct's default, so a missing or non-integer settleMs or limitMs
    // keeps 500 or 10000. A missing id, address or cookie file reads as 0 or empty.
    ask.settleMs = object.value(QStringLiteral("settleMs")).toInt(ask.settleMs);
    ask.limitMs = object.value(QStringLiteral("limitMs")).toInt(ask.limitMs);
    return ask;
}

QJsonObject AnswerToJson(const TRenderAnswer& answer)
{
    return QJsonObject { { QStringLiteral("id"), answer.id }, { QStringLiteral("ok"), answer.ok },
        { QStringLiteral("settled"), answer.settled }, { QStringLiteral("failure"), answer.failure },
        { QStringLiteral("document"), answer.document },
        { QStringLiteral("resources"), QJsonArray::fromStringList(answer.resources) } };
}

TRenderAnswer AnswerFromJson(const QJsonObject& object)
{
    TRenderAnswer answer;
    answer.id = object.value(QStringLiteral("id")).toInteger();
    answer.ok = object.value(QStringLiteral("ok")).toBool();
    answer.settled = object.value(QStringLiteral("settled")).toBool();
    answer.failure = object.value(QStringLiteral("failure")).toString();
    answer.document = object.value(QStringLiteral("document")).toString();
    // A missing resources key reads as an empty array, leaving the list empty; non-string entries
    // become empty strings.
    for (const QJsonValue& resource : object.value(QStringLiteral("resources")).toArray())
        answer.resources.append(resource.toString());
    return answer;
}

std::optional<QJsonObject> TFrameReader::Next()
{
    // Once broken, the reader stays broken: every later call returns nothing, even after more
    // bytes are appended.
    if (m_broken)
        return std::nullopt;
    const qsizetype lineEnd = m_buffer.indexOf('\n');
    if (lineEnd < 0) {
        // With no line feed yet, more than 12 buffered bytes already means a length line too long
        // to be one. For example, 13 digits without an end break the stream at once.
        m_broken = m_buffer.size() > kMaxLengthDigits;
        return std::nullopt;
    }
    bool isNumber = false;
    const qint64 length = m_buffer.left(lineEnd).toLongLong(&isNumber);
    // toLongLong fails on an empty line or stray characters. A lineEnd above 12 rejects an
    // over-long line even if it parses.
    if (!isNumber || length < 0 || length > kMaxFrameBytes || lineEnd > kMaxLengthDigits) {
        m_broken = true;
        return std::nullopt;
    }
    // Waits for the whole body: with a length of 57 and only 30 body bytes buffered, nothing is
    // returned and nothing is removed.
    if (m_buffer.size() - lineEnd - 1 < length)
        return std::nullopt;
    const QByteArray body = m_buffer.mid(lineEnd + 1, length);
    // The frame's bytes are removed before parsing, so a body that is not a JSON object is
    // consumed and still marks the stream broken.
    m_buffer.remove(0, lineEnd + 1 + length);
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        m_broken = true;
        return std::nullopt;
    }
    return document.object();
}

} // namespace ks::render
