#pragma once

// Qt's accessibility for a list view names each row by the model's display text, which in the
// Responses list is the challenge. Screen readers get the text each list shows instead.
void installRowListAccessibility();
