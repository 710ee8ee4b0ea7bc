<IB (EP_H==0) Kanade1 Talk.H.2>
