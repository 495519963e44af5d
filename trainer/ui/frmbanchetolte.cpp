/*
 * Lists the banks that still have backups but are not among the files "Banche dati" lists, and
 * opens the backups window for one of them. Riempi reloads m_tolte from
 * ModCopieSicurezza::BancheTolte and rebuilds the table, so rows and m_tolte match index for
 * index. Copie runs frmCopieSicurezza modally on the selected row. After a restore it records the
 * bank in m_sRipristinata and calls Riempi again, so the list shows only what is left.
 */
#include "trainer/ui/frmbanchetolte.h"

#include <algorithm>

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "desktop/scala.h"
#include "trainer/logic/bancacorrente.h"
#include "trainer/logic/testoqt.h"
#include "trainer/ui/frmcopiesicurezza.h"
#include "trainer/ui/frmmodal.h"

// The listed files are kept in m_elencate because each Riempi passes them again to
// ModCopieSicurezza::BancheTolte.
frmBancheTolte::frmBancheTolte(std::vector<std::string> elencate, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint),
      m_elencate(std::move(elencate)) {
    setObjectName(QStringLiteral("frmBancheTolte"));
    setWindowTitle(QStringLiteral("Banche tolte"));
    setAccessibleName(QStringLiteral("Banche tolte"));

    lbSpiega = new QLabel(this);
    lbSpiega->setObjectName(QStringLiteral("lbSpiega"));
    lbSpiega->setWordWrap(true);

    tblTolte = new QTableWidget(0, NumColonne, this);
    tblTolte->setObjectName(QStringLiteral("tblTolte"));
    tblTolte->setAccessibleName(QStringLiteral("Banche tolte con copie di sicurezza"));
    tblTolte->setHorizontalHeaderLabels(
        {QStringLiteral("Nome"), QStringLiteral("File"), QStringLiteral("Copia pi\u00f9 recente")});
    tblTolte->setSelectionBehavior(QAbstractItemView::SelectRows);
    tblTolte->setSelectionMode(QAbstractItemView::SingleSelection);
    tblTolte->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tblTolte->verticalHeader()->hide();
    tblTolte->horizontalHeader()->setSectionResizeMode(ColNome, QHeaderView::Stretch);
    tblTolte->horizontalHeader()->setSectionResizeMode(ColFile, QHeaderView::ResizeToContents);
    tblTolte->horizontalHeader()->setSectionResizeMode(ColUltima, QHeaderView::ResizeToContents);
    tblTolte->setTabKeyNavigation(false);
    // Copie follows the selection: it is enabled only while a row is selected.
    connect(tblTolte, &QTableWidget::itemSelectionChanged, this,
            [this] { cmdCopie->setEnabled(!tblTolte->selectedItems().isEmpty()); });
    connect(tblTolte, &QTableWidget::cellDoubleClicked, this, [this] { Copie(); });

    cmdCopie = new QPushButton(QStringLiteral("&Copie di sicurezza\u2026"), this);
    cmdCopie->setObjectName(QStringLiteral("cmdCopie"));
    cmdCopie->setToolTip(QStringLiteral("Elenca le copie della banca scelta: ripristinandone una, "
                                        "la banca torna fra le banche dati"));
    // Copie is the default button and Chiudi is not, so Enter opens the backups of the selected
    // bank.
    cmdCopie->setDefault(true);
    cmdChiudi = new QPushButton(QStringLiteral("Chiudi"), this);
    cmdChiudi->setObjectName(QStringLiteral("cmdChiudi"));
    cmdChiudi->setAutoDefault(false);
    connect(cmdCopie, &QPushButton::clicked, this, [this] { Copie(); });
    connect(cmdChiudi, &QPushButton::clicked, this, &QDialog::reject);

    auto* pulsanti = new QHBoxLayout;
    pulsanti->addWidget(cmdCopie);
    pulsanti->addStretch(1);
    pulsanti->addWidget(cmdChiudi);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lbSpiega);
    layout->addWidget(tblTolte, 1);
    layout->addLayout(pulsanti);

    Riempi(0);
    // Room for a few banks without growing past a small screen.
    resize(fontMetrics().averageCharWidth() * 80, fontMetrics().height() * 18);
}

frmBancheTolte::~frmBancheTolte() = default;

void frmBancheTolte::Riempi(int nRiga) {
    cMousePointer attesa;
    // The list is recomputed on every call, so a bank put back from here leaves the list, and the
    // table is rebuilt to match.
    m_tolte = ModCopieSicurezza::BancheTolte(m_elencate);
    QString testo = QStringLiteral("Banche tolte dall'elenco di cui restano copie di sicurezza nella "
                                   "cartella dei dati. Ripristinando una copia, la banca torna fra le "
                                   "banche dati con le statistiche e il registro di quella data.");
    if (m_tolte.empty())
        testo += QStringLiteral("\n\nNon ci sono banche tolte.");
    lbSpiega->setText(testo);
    tblTolte->setRowCount(static_cast<int>(m_tolte.size()));
    for (int r = 0; r < static_cast<int>(m_tolte.size()); ++r) {
        const ModCopieSicurezza::cBancaTolta& t = m_tolte[static_cast<std::size_t>(r)];
        const QString celle[NumColonne] = {
            t.sNome, QString::fromStdString(t.sFile),
            t.nCopie == 1 ? t.sData : QStringLiteral("%1 (di %2)").arg(t.sData).arg(t.nCopie)};
        for (int c = 0; c < NumColonne; ++c) {
            auto* item = new QTableWidgetItem(celle[c]);
            item->setToolTip(QString::fromStdString(t.sFile));
            tblTolte->setItem(r, c, item);
        }
    }
    if (!m_tolte.empty())
        tblTolte->selectRow(std::clamp(nRiga, 0, static_cast<int>(m_tolte.size()) - 1));
    cmdCopie->setEnabled(!tblTolte->selectedItems().isEmpty());
}

void frmBancheTolte::Copie() {
    const int r = tblTolte->currentRow();
    // currentRow is -1 on an empty table, and a double click can arrive with no selection, so both
    // are checked before m_tolte is indexed.
    if (r < 0 || r >= static_cast<int>(m_tolte.size()) || tblTolte->selectedItems().isEmpty())
        return;
    // The entry is taken by value, so it stays usable whatever happens to m_tolte while the
    // backups window runs.
    const ModCopieSicurezza::cBancaTolta t = m_tolte[static_cast<std::size_t>(r)];
    frmCopieSicurezza dlg(t.sFile, Testo::Cp(t.sNome), this);
    dlg.exec();
    if (!dlg.Ripristinata())
        return;
    // Back beside the others, when the backup held a bank.
    if (ModBancaCorrente::Installata(t.sFile))
        m_sRipristinata = t.sFile;
    Riempi(r);
}

void frmBancheTolte::showEvent(QShowEvent* e) {
    // The base show runs first, then Scala::EntroLoSchermo fits the dialog to the screen.
    QDialog::showEvent(e);
    Scala::EntroLoSchermo(this);
}
