// render/program/render_server.h — TRenderServer, the renderer program's
// loop: reads asks from standard input (render_protocol.h), renders up to
// pagesAtOnce pages at a time in one off-the-record browser profile, and
// writes each answer to the protocol's output as soon as it is ready. The
// end of standard input ends the program.
//
// Cookies: an ask that names a cookie file loads it into the profile once
// (cookies of a later, different file are added to those).
#pragma once

#include "render/protocol/render_protocol.h"

#include <QObject>
#include <QSet>
#include <QSocketNotifier>

#include <deque>

class QWebEngineProfile;

namespace ks::render {

class TRenderServer : public QObject {
    Q_OBJECT
public:
    // Reads asks from inputFd, writes answers to outputFd.
    TRenderServer(int inputFd, int outputFd, int pagesAtOnce, QObject* parent = nullptr);

private:
    void ReadInput();
    void StartWaiting();
    void LoadCookies(const QString& file);
    void Answer(const TRenderAnswer& answer);

    int m_inputFd;
    int m_outputFd;
    int m_pagesAtOnce;
    int m_running = 0;
    bool m_inputEnded = false;
    QSocketNotifier m_input;
    TFrameReader m_reader;
    std::deque<TRenderAsk> m_waiting;
    QWebEngineProfile* m_profile;
    QSet<QString> m_cookieFiles;
};

} // namespace ks::render
