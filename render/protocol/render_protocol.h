// render/protocol/render_protocol.h — what the crawl and the renderer
// program (kestrow-render) say to each other over the program's standard
// input and output: frames of one JSON object each, written as the byte
// length in decimal, a line feed, then the object's bytes.
//
//   "57\n{\"id\":1,\"address\":\"http://h/a.htm\",\"settleMs\":500,...}"
//
// A request asks for one page; the answer carries the request's id, so the
// program may have several pages loading at once and answer them in any
// order. Qt Core only: both sides link it.
//
//   TFrameReader reader;
//   reader.Append(process.readAllStandardOutput());
//   while (std::optional<QJsonObject> frame = reader.Next()) ...
#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <optional>

namespace ks::render {

// A frame longer than this is no answer of ours: the stream is broken.
inline constexpr qsizetype kMaxFrameBytes = 256 * 1024 * 1024;

struct TRenderAsk {
    qint64 id = 0;
    QString address;
    QString cookieFile; // Netscape cookies.txt; empty: none
    int settleMs = 500; // quiet network time that counts as settled
    int limitMs = 10000; // the longest a page may take
};

struct TRenderAnswer {
    qint64 id = 0;
    bool ok = false;
    bool settled = false; // false: the limit came first
    QString failure; // why not ok
    QString document; // the inert document, doctype included
    QStringList resources; // addresses the page requested while it rendered
};

QByteArray EncodeFrame(const QJsonObject& object);
QJsonObject AskToJson(const TRenderAsk& ask);
TRenderAsk AskFromJson(const QJsonObject& object);
QJsonObject AnswerToJson(const TRenderAnswer& answer);
TRenderAnswer AnswerFromJson(const QJsonObject& object);

// Collects bytes and cuts them into frames.
class TFrameReader {
public:
    void Append(const QByteArray& bytes) { m_buffer.append(bytes); }
    // The next whole frame; nothing when more bytes are needed. A frame that
    // is no JSON object, or a broken length, sets Broken().
    std::optional<QJsonObject> Next();
    bool Broken() const { return m_broken; }

private:
    QByteArray m_buffer;
    bool m_broken = false;
};

} // namespace ks::render
