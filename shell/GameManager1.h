#pragma once
#include <cstdint>
#include <string>

/// The shared game state: which scene the loading screen opens next, the kitchen path, the doll-cake variant
/// and a cake-number text. Lives in memory for the whole process and is never saved.
class GameManager1 {
public:
    /// The one record, made on first use.
    static GameManager1& Instance();

    std::string sceneSave;   ///< "GP", "Home" or "CGP": where the loading screen goes next
    std::string creamOrcake; ///< "cake" (full kitchen run), "cream" (cream only) or empty
    int32_t level = 0;       ///< 0-based doll-cake variant
    std::string cakenumber;  ///< cake number text for the doll-scene event names

    /// Back to a fresh start (tests that play several "app starts" in one process).
    void ResetForNewRun() { *this = GameManager1(); }
};
