#include "ltkmap.h"

const std::vector<LtkOrderRow>& ltkWriteOrder() {
    static const std::vector<LtkOrderRow> order = {
        {0, -1},                                      // mode
        {2, -1},                                      // first channel
        {256, 0xA5},                                  // switch-on code, first the constant
        {245, -1},                                    // always 1
        {41, -1},                                     // test period, low byte
        {42, -1},                                     //              high byte
        {7, -1},                                      // identifier, first two digits
        {8, -1},                                      //             last two digits
        {3, -1},                                      // channels on
        {12, -1},                                     // GSM transmission delay
        {4, -1},                                      // dialling and line protocol
        {10, -1},                                     // GSM protocol and gain
        {5, -1},                                      // telephone-line call attempts
        {11, -1},                                     // GSM call attempts
        {6, -1},                                      // wait for permission
        {9, -1},                                      // rounds
        {87, -1},                                     // code of the periodic test
        {256, -1},                                    // switch-on code from OnLTKEdit
        {43, -1},                                     // GSM test period, low byte
        {44, -1},                                     //                  high byte
        {240, -1},                                    // PIN control
        {241, -1},                                    // PIN, four characters
        {242, -1},   {243, -1}, {244, -1}, {257, -1}, // link-line short circuit
        {258, -1},                                    // link-line break
        {259, -1},                                    // end of a link-line fault
        {83, -1},                                     // telephone line fault
        {84, -1},                                     // GSM modem fault
        {91, -1},                                     // end of the telephone line fault
        {92, -1},                                     // end of the GSM modem fault
    };
    return order;
}
