#pragma once

// The employee queries the list window starts until the record card brings
// its own: conditions from the query window over the detailed records of
// every department (current staff) or over the history copies (former
// staff), the hits in the result-grid window.
void YgxxQuery();
void YglsxxQuery();
