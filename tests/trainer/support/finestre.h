#pragma once
// Reaching into the trainer's windows from a test: a named child, a modal
// dialog answered as soon as it opens, a file's fingerprint.

#include <QApplication>
#include <QByteArray>
#include <QCryptographicHash>
#include <QFile>
#include <QObject>
#include <QString>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <filesystem>
#include <functional>
#include <memory>

namespace zel7test {

// The child of `f` called `nome`; the test program stops when there is none,
// since every later step would only report a null pointer.
template <typename T> T* W(QObject* f, const char* nome) {
    T* w = f->findChild<T*>(QString::fromLatin1(nome));
    if (w == nullptr)
        qFatal("widget %s not found", nome);
    return w;
}

// Runs `azione` on the modal dialog of type T as soon as it is open: the
// dialog's exec() would otherwise wait for a person.
template <typename T> void AllaFinestra(const std::function<void(T*)>& azione) {
    QTimer::singleShot(0, [azione] {
        auto* d = qobject_cast<T*>(QApplication::activeModalWidget());
        if (d == nullptr) {
            QFAIL("the expected dialog is not open");
            return;
        }
        azione(d);
    });
}

// As AllaFinestra, for a dialog that opens a moment later: a key's mnemonic
// clicks its button only after the button's short press animation. Looks
// every few milliseconds, for at most `nAttesaMs`.
template <typename T> void QuandoSiApre(const std::function<void(T*)>& azione, int nAttesaMs = 5000) {
    auto* timer = new QTimer;
    auto nResta = std::make_shared<int>(nAttesaMs / 10);
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, nResta, azione] {
        auto* d = qobject_cast<T*>(QApplication::activeModalWidget());
        if (d == nullptr && --*nResta > 0)
            return;
        timer->stop();
        timer->deleteLater();
        if (d == nullptr) {
            QFAIL("the expected dialog did not open");
            return;
        }
        azione(d);
    });
    timer->start();
}

// SHA-256 of the file's bytes; empty when it cannot be read.
inline QByteArray Impronta(const std::filesystem::path& p) {
    QFile f(QString::fromStdString(p.string()));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

} // namespace zel7test
