// Allowed: two domains include this runtime file.
