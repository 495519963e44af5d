/*
 * Shows the backups of one bank file, newest first, and lets the user restore one or delete all
 * but the newest N. Riempi reloads m_copie from ModCopieSicurezza::Elenco and rebuilds the table,
 * so rows and m_copie match index for index. Ripristina and Pota each ask first, call
 * ModCopieSicurezza, report the outcome and then call Riempi again. m_bRipristinata records that a
 * restore was attempted, so the caller can read it after exec returns.
 */
#include "trainer/ui/frmcopiesicurezza.h"

#include <algorithm>

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

#include "desktop/dialogservice.h"
#include "desktop/scala.h"
#include "trainer/logic/testoqt.h"
#include "trainer/ui/frmmodal.h"

namespace {

const QString kTitolo = QStringLiteral("Copie di sicurezza");

} // namespace

// sNome is converted once with Testo::Qs, and the result serves both the title and the
// explanation.
frmCopieSicurezza::frmCopieSicurezza(const std::string& sFile, const std::string& sNome, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint),
      m_sFile(sFile), m_sNome(Testo::Qs(sNome)) {
    setObjectName(QStringLiteral("frmCopieSicurezza"));
    setWindowTitle(kTitolo + QStringLiteral(" - ") + m_sNome);
    setAccessibleName(kTitolo);

    lbSpiega = new QLabel(this);
    lbSpiega->setObjectName(QStringLiteral("lbSpiega"));
    lbSpiega->setWordWrap(true);

    tblCopie = new QTableWidget(0, NumColonne, this);
    tblCopie->setObjectName(QStringLiteral("tblCopie"));
    tblCopie->setAccessibleName(QStringLiteral("Copie di sicurezza della banca"));
    tblCopie->setHorizontalHeaderLabels({QStringLiteral("Data"), QStringLiteral("Contenuto")});
    tblCopie->setSelectionBehavior(QAbstractItemView::SelectRows);
    tblCopie->setSelectionMode(QAbstractItemView::SingleSelection);
    tblCopie->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tblCopie->verticalHeader()->hide();
    tblCopie->horizontalHeader()->setSectionResizeMode(ColData, QHeaderView::ResizeToContents);
    tblCopie->horizontalHeader()->setSectionResizeMode(ColContenuto, QHeaderView::Stretch);
    tblCopie->setTabKeyNavigation(false);
    connect(tblCopie, &QTableWidget::itemSelectionChanged, this, [this] { AggiornaPulsanti(); });

    cmdRipristina = new QPushButton(QStringLiteral("&Ripristina\u2026"), this);
    cmdRipristina->setObjectName(QStringLiteral("cmdRipristina"));
    cmdRipristina->setToolTip(QStringLiteral("Riporta in uso la copia scelta; ci\u00f2 che \u00e8 in "
                                             "uso diventa a sua volta una copia di sicurezza"));
    auto* lbTenute = new QLabel(QStringLiteral("&Conserva le pi\u00f9 recenti:"), this);
    spnTenute = new QSpinBox(this);
    spnTenute->setObjectName(QStringLiteral("spnTenute"));
    // Pota casts the value to size_t, and this range keeps it non-negative.
    spnTenute->setRange(0, 99);
    spnTenute->setValue(kTenutePredefinite);
    spnTenute->setAccessibleName(QStringLiteral("Copie da conservare"));
    lbTenute->setBuddy(spnTenute);
    cmdPota = new QPushButton(QStringLiteral("&Elimina le pi\u00f9 vecchie\u2026"), this);
    cmdPota->setObjectName(QStringLiteral("cmdPota"));
    cmdPota->setToolTip(QStringLiteral("Elimina le copie oltre le pi\u00f9 recenti indicate"));
    cmdChiudi = new QPushButton(QStringLiteral("Chiudi"), this);
    cmdChiudi->setObjectName(QStringLiteral("cmdChiudi"));
    // No button is auto-default, so Enter, for example in the spin box, neither restores nor
    // prunes.
    for (QPushButton* b : {cmdRipristina, cmdPota, cmdChiudi})
        b->setAutoDefault(false);
    connect(cmdRipristina, &QPushButton::clicked, this, [this] { Ripristina(); });
    connect(cmdPota, &QPushButton::clicked, this, [this] { Pota(); });
    connect(cmdChiudi, &QPushButton::clicked, this, &QDialog::reject);

    // Restoring and pruning on rows of their own: the dialog stays narrow
    // enough for a small screen at 200 %.
    auto* ripristina = new QHBoxLayout;
    ripristina->addWidget(cmdRipristina);
    ripristina->addStretch(1);
    ripristina->addWidget(cmdChiudi);
    auto* pota = new QHBoxLayout;
    pota->addWidget(lbTenute);
    pota->addWidget(spnTenute);
    pota->addWidget(cmdPota);
    pota->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lbSpiega);
    layout->addWidget(tblCopie, 1);
    layout->addLayout(ripristina);
    layout->addLayout(pota);

    Riempi(0);
    // Room for a few backups without growing past a small screen.
    resize(fontMetrics().averageCharWidth() * 80, fontMetrics().height() * 20);
}

frmCopieSicurezza::~frmCopieSicurezza() = default;

void frmCopieSicurezza::Riempi(int nRiga) {
    // Every refill re-reads the list, because a restore or a pruning changes which backups exist.
    m_copie = ModCopieSicurezza::Elenco(m_sFile);
    QString testo = QStringLiteral("Copie di sicurezza della banca \"%1\" (%2), la pi\u00f9 recente per "
                                   "prima. Una copia nasce quando la banca viene sostituita, tolta o "
                                   "ripristinata.")
                        .arg(m_sNome, QString::fromStdString(m_sFile));
    if (m_copie.empty())
        testo += QStringLiteral("\n\nQuesta banca non ha copie di sicurezza.");
    lbSpiega->setText(testo);
    tblCopie->setRowCount(static_cast<int>(m_copie.size()));
    for (int r = 0; r < static_cast<int>(m_copie.size()); ++r) {
        const ModCopieSicurezza::cCopia& c = m_copie[static_cast<std::size_t>(r)];
        auto* data = new QTableWidgetItem(c.sData);
        // The tooltip shows sTimbro, the value Ripristina passes to identify the chosen backup.
        data->setToolTip(QString::fromStdString(c.sTimbro));
        tblCopie->setItem(r, ColData, data);
        tblCopie->setItem(r, ColContenuto, new QTableWidgetItem(c.sContenuto));
    }
    if (!m_copie.empty())
        tblCopie->selectRow(std::clamp(nRiga, 0, static_cast<int>(m_copie.size()) - 1));
    AggiornaPulsanti();
}

void frmCopieSicurezza::AggiornaPulsanti() {
    cmdRipristina->setEnabled(!tblCopie->selectedItems().isEmpty());
    // A restore needs a selected row. Pruning needs only some backup to exist, since the count
    // comes from the spin box.
    cmdPota->setEnabled(!m_copie.empty());
}

void frmCopieSicurezza::Ripristina() {
    const int r = tblCopie->currentRow();
    // currentRow can be -1, or set while nothing is selected, so both are checked before m_copie
    // is indexed.
    if (r < 0 || r >= static_cast<int>(m_copie.size()) || tblCopie->selectedItems().isEmpty())
        return;
    const ModCopieSicurezza::cCopia copia = m_copie[static_cast<std::size_t>(r)];
    // The default answer is No, so the restore runs only on an explicit Yes.
    if (DialogService().Chiedi(this, ModCopieSicurezza::DomandaRipristino(m_sFile, copia), kTitolo,
                               Icona::Domanda, Pulsanti::SiNo, Risposta::No) != Risposta::Si)
        return;
    ModCopieSicurezza::cEsito esito;
    {
        // The wait cursor lives only in this block, so it is gone before the outcome message
        // appears.
        cMousePointer attesa;
        esito = ModCopieSicurezza::Ripristina(m_sFile, copia.sTimbro);
    }
    // Even a restore that stopped half-way may have moved files.
    m_bRipristinata = true;
    // The outcome text is shown whether the restore succeeded or failed; only the title and icon
    // change.
    DialogService().Avvisa(this, esito.sTesto, esito.ok ? kTitolo : QStringLiteral("Attenzione!"),
                           esito.ok ? Icona::Informazione : Icona::Avviso);
    // The list goes back to row 0, because the restore turns what was in use into a new backup,
    // which changes the top of the list.
    Riempi(0);
}

void frmCopieSicurezza::Pota() {
    const auto nTenute = static_cast<std::size_t>(spnTenute->value());
    // An empty question means there is nothing to delete. The message then gives the backup count
    // from the last Riempi: 3 backups with 5 to keep reports 3.
    const QString domanda = ModCopieSicurezza::DomandaPotatura(m_sFile, nTenute);
    if (domanda.isEmpty()) {
        DialogService().Avvisa(this,
                               QStringLiteral("Non c'\u00e8 nulla da eliminare: le copie di sicurezza "
                                              "sono %1.")
                                   .arg(m_copie.size()),
                               kTitolo, Icona::Informazione);
        return;
    }
    // The warning icon and the default No reflect that pruning deletes backups.
    if (DialogService().Chiedi(this, domanda, kTitolo, Icona::Avviso, Pulsanti::SiNo, Risposta::No) !=
        Risposta::Si)
        return;
    const ModCopieSicurezza::cEsito esito = ModCopieSicurezza::Pota(m_sFile, nTenute);
    // Only failures are reported. On success, the refreshed table alone shows what is left.
    if (!esito.ok)
        DialogService().Avvisa(this, esito.sTesto, QStringLiteral("Attenzione!"), Icona::Avviso);
    Riempi(0);
}

void frmCopieSicurezza::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // A small screen at 200 %: the dialog gives way rather than run past it.
    Scala::EntroLoSchermo(this);
}
