#pragma once
// The sort-key provider that cQuesiti::GetRandomized asks, on its own so
// that the collection needs none of the providers (sorter.h), which use the
// collection: no include runs in a circle.

#include <string>

class cQuesito;
class cQuesiti;

// The key that leaves a question out of an ordering.
inline constexpr const char* kSkip = "_SKIP_";

class IQuesitoSorter {
public:
    virtual ~IQuesitoSorter() = default;
    // Order key of at most 16 characters; "_SKIP_" (blanks around it
    // ignored) leaves the question out. May throw to report a failure.
    virtual std::string GetOrder(const cQuesito& oQuesito) = 0;

    // GetRandomized calls Inizia once before it asks for the keys of the
    // questions of `oQuesiti`, and Finisci once after, also on failure, so
    // that a provider can fetch in one access what all the keys need.
    // Nothing fetched may be used after Finisci. Both do nothing here.
    virtual void Inizia(const cQuesiti& /*oQuesiti*/) {}
    virtual void Finisci() {}
};
