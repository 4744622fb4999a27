// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <utility>
#include <vector>

// The order of a quote refresh, without its network or store: each warrant has four requests
// (its price, its stock's, and the two bases of its limits), numbered k = 4 × warrant + role in
// list order. Requests go out in that order with at most Connections under way at once; their
// results are taken in that order too, each once every request before it has been; a warrant is
// ready to apply once its four have been taken. A request that needs no answer (a base a row does
// not have, a warrant not asked for, a request that could not be sent) is done as it is passed.
class TRefreshScheduler {
public:
    enum TRole { WarrantPrice, StockPrice, WarrantBase, StockBase, RequestsPerWarrant };

    // A new refresh over Warrants warrants.
    void Begin(int Warrants, int Connections);

    // The request that may go out now: before the end, with fewer than Connections under way.
    std::optional<int> NextToSend() const;
    // Request k, the one NextToSend gave, went out: under way until Ended(k).
    void SentUnderWay(int k);
    // Request k, the one NextToSend gave, needs no answer: done.
    void Passed(int k);
    // The requests left of k's warrant after k, the one NextToSend gave, need no answer: done.
    void PassRestOfWarrant(int k);
    // The answer of request k, under way, has come.
    void Ended(int k);

    // The request whose result is to be taken next in list order, once it is done.
    std::optional<int> NextToReceive() const;
    // Its result was taken.
    void Received();
    // Whether Received has taken every request before the end.
    bool AllReceived() const { return m_nextToReceive >= m_end; }
    // The requests sent, or passed, whose results were not taken yet: [first, second).
    std::pair<int, int> Unreceived() const { return {m_nextToReceive, m_nextToSend}; }

    // The warrants whose results were all taken and that were not applied yet: [first, second).
    std::pair<int, int> Uncommitted() const { return {m_nextToCommit, m_nextToReceive / RequestsPerWarrant}; }
    // Every warrant Uncommitted gave was applied.
    void Committed() { m_nextToCommit = m_nextToReceive / RequestsPerWarrant; }

    // The refresh ends before Warrant (the list holds no more): nothing at or after it goes out
    // or is taken any more; a result taken of it is given back. Requests of it under way stay
    // in Unreceived until ForgetUnreceived.
    void EndBefore(int Warrant);
    // Forgets the requests sent and not taken (aborted): nothing is under way any more, and
    // nothing after the next to take goes out again until more is sent.
    void ForgetUnreceived();

    int UnderWay() const { return m_underWay; }

private:
    enum class TState : char { Waiting, UnderWay, Done };

    std::vector<TState> m_states;
    int m_connections = 1;
    int m_nextToSend = 0;
    int m_end = 0; // requests before it may go out
    int m_nextToReceive = 0;
    int m_nextToCommit = 0; // in warrants
    int m_underWay = 0;
};
