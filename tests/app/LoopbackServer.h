/*
 * Plays back prepared replies to an HTTP client in the same process. set() fills a table by path,
 * url() gives the address to hand to the client, and serve() collects a connection's bytes until
 * the headers are complete, logs the request and writes the reply. It all runs on socket signals,
 * so the event loop must turn for a request to be answered.
 */
#pragma once

#include <QHash>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>

// A small HTTP/1.1 server on 127.0.0.1 that answers each path with what the
// test set: a status and body, a redirect, a reply cut short, or silence.
class LoopbackServer final : public QObject
{
public:
    struct Reply
    {
        int status = 200;
        QByteArray reason = "OK";
        QByteArray body;
        QByteArray location;    // sent as Location when set
        bool silent = false;    // never answers
        bool truncated = false; // promises more than it sends, then hangs up
        QByteArray etag;        // sent as ETag when set
    };

    LoopbackServer()
    {
        // No port is given, so the system picks a free one and url() has to ask for it.
        m_server.listen(QHostAddress::LocalHost);
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = m_server.nextPendingConnection()) {
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] { serve(socket); });
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }

    void set(const QByteArray& path, Reply reply) { m_replies.insert(path, std::move(reply)); }
    QUrl url(const QByteArray& path) const
    {
        return QUrl(QStringLiteral("http://127.0.0.1:%1%2")
                        .arg(m_server.serverPort())
                        .arg(QString::fromLatin1(path)));
    }
    // Grows in step with ifNoneMatch: the same index in both is the same request, silent ones
    // included.
    QList<QByteArray> requests;    // "path accept"
    QList<QByteArray> ifNoneMatch; // of each request, empty when it had none

private:
    void serve(QTcpSocket* socket)
    {
        QByteArray& pending = m_pending[socket];
        pending += socket->readAll();
        // A request may arrive in pieces; the bytes stay in m_pending until the blank line that
        // ends the headers is there.
        if (!pending.contains("\r\n\r\n")) {
            return;
        }
        const QList<QByteArray> lines = pending.split('\n');
        // "GET /a?b=1 HTTP/1.1" gives "/a?b=1", so the query is part of the key that set() needs.
        const QByteArray path = lines.first().split(' ').value(1);
        QByteArray accept;
        QByteArray condition;
        for (const QByteArray& line : lines) {
            // Header names may come in any case. The colon keeps "Accept-Encoding:" from matching.
            if (line.toLower().startsWith("accept:")) {
                accept = line.mid(7).trimmed();
            } else if (line.toLower().startsWith("if-none-match:")) {
                condition = line.mid(14).trimmed();
            }
        }
        ifNoneMatch.append(condition);
        m_pending.remove(socket);
        requests.append(path + ' ' + accept);
        const Reply reply =
            m_replies.value(path, Reply{404, "Not Found", "{}", {}, false, false, {}});
        // The connection stays open, so the client waits until it gives up by itself.
        if (reply.silent) {
            return;
        }
        QByteArray head = "HTTP/1.1 " + QByteArray::number(reply.status) + ' ' + reply.reason +
                          "\r\nContent-Type: application/json\r\nConnection: close\r\n";
        if (!reply.location.isEmpty()) {
            head += "Location: " + reply.location + "\r\n";
        }
        if (!reply.etag.isEmpty()) {
            head += "ETag: " + reply.etag + "\r\n";
        }
        // A truncated reply with a body of 2 bytes promises 1002, and the client sees the
        // connection close too early.
        const qsizetype promised = reply.body.size() + (reply.truncated ? 1000 : 0);
        head += "Content-Length: " + QByteArray::number(promised) + "\r\n\r\n";
        socket->write(head + reply.body);
        socket->flush();
        // Closes only after the bytes still waiting have been written.
        socket->disconnectFromHost();
    }

    QTcpServer m_server;
    QHash<QByteArray, Reply> m_replies;
    QHash<QTcpSocket*, QByteArray> m_pending;
};
