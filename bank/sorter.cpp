#include "bank/sorter.h"

#include <algorithm>
#include <cstdio>

#include "bank/quesiti.h"
#include "stats/recordbase.h"

std::string ChiaveOrdine(std::int64_t k1, std::int64_t k2) {
    // Counters from a damaged statistics file must not widen the key beyond
    // its fixed 14 digits, which would break the text order.
    constexpr std::int64_t kMax = 9999999;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%07lld%07lld", static_cast<long long>(std::clamp<std::int64_t>(k1, 0, kMax)),
                  static_cast<long long>(std::clamp<std::int64_t>(k2, 0, kMax)));
    return buf;
}

std::string cQVSorter::GetOrder(const cQuesito& oQuesito) {
    // Without an open statistics file every question reads as never seen,
    // so a test can still be drawn.
    cRecordSpec r;
    const std::int64_t k = static_cast<std::int64_t>(oQuesito.Codice) - m_primo;
    if (!m_letti.empty() && k >= 0 && k < static_cast<std::int64_t>(m_letti.size()))
        r = m_letti[static_cast<std::size_t>(k)];
    else if (RecordBase && RecordBase->Initialized())
        r = RecordBase->ReadRecord(oQuesito.Codice);
    if (oQuesito.Escluso())
        return kSkip;
    const bool segnata = r.bnUltimoEsito == 2;
    // In 64 bits: a damaged negative counter must not overflow the key.
    const std::int64_t errate = std::int64_t{500000} - r.nSbagliate;
    if (SoloErrate) {
        if (!segnata)
            return kSkip;
        return ChiaveOrdine(errate, r.nVisualizzate);
    }
    if (PrimaErrate) {
        return segnata ? ChiaveOrdine(errate, r.nVisualizzate)
                       : ChiaveOrdine(1000000, r.nVisualizzate);
    }
    return ChiaveOrdine(r.nVisualizzate, 0);
}

void cQVSorter::Inizia(const cQuesiti& oQuesiti) {
    Finisci();
    if (!RecordBase || !RecordBase->Initialized() || oQuesiti.Empty())
        return;
    int primo = oQuesiti.Item(1)->Codice;
    int ultimo = primo;
    for (const auto& q : oQuesiti) {
        primo = std::min(primo, q->Codice);
        ultimo = std::max(ultimo, q->Codice);
    }
    // A code below 1 is left to GetOrder, whose own read reports it; a few
    // questions scattered over a large bank are cheaper read one by one.
    const std::int64_t arco = static_cast<std::int64_t>(ultimo) - primo + 1;
    if (primo < 1 || arco > 4 * static_cast<std::int64_t>(oQuesiti.Count()) + 4096)
        return;
    m_letti = RecordBase->ReadRecords(primo, arco);
    m_primo = primo;
}

void cQVSorter::Finisci() {
    m_letti = {};
    m_primo = 0;
}

std::string cEsaSorter::GetOrder(const cQuesito& oQuesito) {
    if (!SetEsame)
        return kSkip;
    // A question without topic cannot belong to a quota that names one; it
    // still belongs to a quota open to every topic.
    const bool argomento =
        SetEsame->IDArgomento == 0 ||
        (oQuesito.Argomento() && oQuesito.Argomento()->Codice == SetEsame->IDArgomento);
    const bool difficolta = SetEsame->Difficolta == 0 || oQuesito.Difficolta == SetEsame->Difficolta;
    return argomento && difficolta ? ChiaveOrdine(1, 1) : kSkip;
}
