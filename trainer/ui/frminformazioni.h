#pragma once
// "Informazioni e guida": two pages. "Guida" says in a few lines how the
// trainer is used and which keys it has, and opens the full guide (the
// README) with the system's viewer; "Informazioni" gives the version, the
// licence, the data folder and the bank in use with its files. Opened from
// the set-up screen (F1 on the guide, the "?" button on the information)
// through Navigatore().ApriInformazioni, modal.
//
// Child widgets carry the names used in tests: schede, txtGuida,
// cmdManuale, lbManuale, txtInformazioni, cmdCartella, cmdChiudi.

#include <QDialog>

#include <functional>

class QLabel;
class QPushButton;
class QTabWidget;
class QTextBrowser;
class QUrl;

class frmInformazioni : public QDialog {
    Q_OBJECT
public:
    enum ePagina { PaginaGuida, PaginaInformazioni };

    explicit frmInformazioni(ePagina pagina, QWidget* parent = nullptr);
    ~frmInformazioni() override;

    // How a file or folder is opened with the system's viewer: by default
    // QDesktopServices::openUrl; tests put their own and read the address.
    using FnApri = std::function<bool(const QUrl&)>;
    static void ImpostaApertura(FnApri fn);

protected:
    void showEvent(QShowEvent* e) override;

private:
    void Apri(const QString& percorso);

    QTabWidget* schede;
    QTextBrowser* txtGuida;
    QPushButton* cmdManuale;
    QLabel* lbManuale;
    QTextBrowser* txtInformazioni;
    QPushButton* cmdCartella;
    QPushButton* cmdChiudi;
};
