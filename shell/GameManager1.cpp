/*
 * Hands out one function-local static, so every caller shares the same state.
 */
#include "shell/GameManager1.h"

GameManager1& GameManager1::Instance() {
    static GameManager1 instance;
    return instance;
}
