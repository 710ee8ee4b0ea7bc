<IB (EP_B==0) Hiyori1 Talk.B.2>
