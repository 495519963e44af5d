/*
 * Keeps a bank's topics in insertion order in a vector, with a hash map from each title
 * lower-cased as Windows-1252 to its vector index, so that lookups by title ignore letter case.
 * Callers see 1-based positions. Item throws on a miss while SafeItem returns nullptr, and Add
 * hands back the existing topic instead of making a duplicate.
 */
#include "bank/argomenti.h"

#include <stdexcept>

#include "bank/cp1252.h"

const ArgomentoPtr& cArgomenti::Item(int nIndex) const {
    if (nIndex < 1 || nIndex > Count())
        throw std::out_of_range("argomento inesistente: " + std::to_string(nIndex));
    return m_items[static_cast<std::size_t>(nIndex - 1)];
}

const ArgomentoPtr& cArgomenti::Item(std::string_view sTitolo) const {
    const auto it = m_byKey.find(Cp1252::ToLower(sTitolo));
    if (it == m_byKey.end())
        throw std::out_of_range("argomento inesistente: " + std::string(sTitolo));
    return m_items[it->second];
}

ArgomentoPtr cArgomenti::SafeItem(int nIndex) const {
    if (nIndex < 1 || nIndex > Count())
        return nullptr;
    return m_items[static_cast<std::size_t>(nIndex - 1)];
}

ArgomentoPtr cArgomenti::SafeItem(std::string_view sTitolo) const {
    const auto it = m_byKey.find(Cp1252::ToLower(sTitolo));
    return it == m_byKey.end() ? nullptr : m_items[it->second];
}

ArgomentoPtr cArgomenti::Add(std::string_view sDescrizione) {
    std::string chiave = Cp1252::ToLower(sDescrizione);
    if (const auto it = m_byKey.find(chiave); it != m_byKey.end())
        return m_items[it->second];
    auto argomento = std::make_shared<cArgomento>();
    // Codice is Count()+1 taken before the push, so the first topic gets 1 and each code equals
    // its 1-based position until Clear.
    argomento->Codice = Count() + 1;
    argomento->Descrizione.assign(sDescrizione);
    // The stored index is m_items.size() before push_back, which is the slot the new topic is
    // about to fill.
    m_byKey.emplace(std::move(chiave), m_items.size());
    m_items.push_back(argomento);
    return argomento;
}

void cArgomenti::Clear() {
    m_items.clear();
    m_byKey.clear();
}
